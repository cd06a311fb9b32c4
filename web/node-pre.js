// Node's own fetch cannot read the .wasm beside this file: hide it, so the loader reads the file.
var fetch;
// A profiled run measures the game's frames, not the runtime's warm-up: compile the whole module
// with the optimising compiler before main, or the first frames wait for each function's first
// compile and its re-compile once hot. It costs seconds of start, so other runs tier as usual.
if (process.argv.includes('--profile')) {
  require('v8').setFlagsFromString('--no-liftoff');
  require('v8').setFlagsFromString('--no-wasm-lazy-compilation');
}
