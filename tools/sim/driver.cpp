// The headless driver's request loop (being built).
