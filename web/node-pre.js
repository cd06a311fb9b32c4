// Node's own fetch cannot read the .wasm beside this file: hide it, so the loader reads the file.
var fetch;
