// Placeholder until the facilities are wired into one frame.
