// Must not compile: a file below the windows (the pipeline, the model, the helpers) that
// includes a window header (WINDOW_HEADER: the main window, the run window, the progress window,
// ...). The tests build it as such a file and expect the compiler to miss that header (see
// tests/CMakeLists.txt).
#include LAYER_HEADER

#include WINDOW_HEADER

int ProbeWindowHeader() { return 1; }
