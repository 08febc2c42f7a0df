// Keeps the platform library non-empty while it is being written.
