// The embedded content itself is added by the resource compiler; this unit gives the library a
// body so that the program and the command-line tool can link it like any other.
int corvaneEmbeddedContentVersion() { return 1; }
