// The game library grows here.
