// Whether the SDK stand-ins may start threads: VELMORA_WORKER_THREADS is 1 where the platform has them.
// WebAssembly has none unless built for them, so the browser build does their work on the main loop; a test may
// define it to 0 to check that form on the desktop.
#pragma once

#ifndef VELMORA_WORKER_THREADS
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define VELMORA_WORKER_THREADS 0
#else
#define VELMORA_WORKER_THREADS 1
#endif
#endif
