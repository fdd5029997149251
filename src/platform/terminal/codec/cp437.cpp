// Placeholder until the terminal codec is written.
