// Keeps a library with no sources yet a real target.
