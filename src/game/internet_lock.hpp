#pragma once
// The lock screen over a game that has lost its connection for too long.

struct InternetLock {
    bool enableNoInternetAppLock = false;
    float lockAppAfterDisconnectedDuration = 10;
    bool noInternetConnectivity = false;
    // Scene time of the first report of the loss.
    float timeConnectionLost = 0;
    bool appLockedForNoInternet = false;
};
