/*
 * Kills a process in the middle of writing to a store and checks that no reported write is lost.
 * The forked child writes two entries per index and sends the index down a pipe once both calls
 * have returned. The parent collects these reports, kills the child, and reads every index up to
 * the last report back from the file.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/store/key_value_store.hpp"
#include "store_test_util.hpp"

using namespace eng;
using namespace store_test;

namespace {

class KilledWriter : public StoreFolder {};

std::string keyFor(int32_t i) {
    return "block_" + std::to_string(i) + "_progress";
}

// Writes keys one by one, reporting each write after it returned.
[[noreturn]] void writeUntilKilled(const std::string& path, int reportFd) {
    KeyValueStore store(path);
    for (int32_t i = 0; i < 10'000'000; ++i) {
        store.setInt(keyFor(i), i);
        store.setString("name_" + std::to_string(i), "skin-" + std::to_string(i));
        // _exit ends the child without running the exit handlers it inherited from the test
        // program.
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(1);
    }
    _exit(0);
}

// Reads whole reports until the pipe closes or `enough` have arrived.
int32_t readReports(int fd, int32_t enough, int32_t last) {
    int32_t report;
    size_t have = 0;
    auto* bytes = reinterpret_cast<char*>(&report);
    // Indexes start at 0, so last + 1 is the number of reports so far: 300 are enough once last is
    // 299.
    while (last + 1 < enough) {
        // A read may return part of a report, so bytes are gathered until all of it is there.
        ssize_t n = read(fd, bytes + have, sizeof report - have);
        if (n <= 0) break;
        have += static_cast<size_t>(n);
        if (have == sizeof report) {
            last = report;
            have = 0;
        }
    }
    return last;
}

}  // namespace

TEST_F(KilledWriter, EveryReportedWriteSurvivesSigkill) {
    std::string path = pathOf("progress.db");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        writeUntilKilled(path, fds[1]);
    }
    // The parent must give up its own write end. Otherwise the pipe would never close and the
    // second readReports would wait forever.
    close(fds[1]);

    int32_t last = readReports(fds[0], 300, -1);
    ASSERT_EQ(last, 299) << "the writer stopped early";
    kill(child, SIGKILL);
    last = readReports(fds[0], INT32_MAX, last);  // reports sent before it died
    close(fds[0]);
    int status = 0;
    // Waiting makes sure the child is gone, with its file locks, before the store is opened again.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    KeyValueStore store;
    EXPECT_EQ(store.open(path), KeyValueStore::OpenOutcome::Opened);
    for (int32_t i = 0; i <= last; ++i) {
        ASSERT_EQ(store.getInt(keyFor(i), -1), i) << "lost write " << i << " of " << last;
        ASSERT_EQ(store.getString("name_" + std::to_string(i), ""), "skin-" + std::to_string(i));
    }
    EXPECT_TRUE(errors_.empty());
}
