// Runs the WebAssembly build of the parity driver under Node.js: node run_wasm.js [ARGS...]
// with stdin and stdout as the native program has them. The loader that emscripten writes
// would fetch the .wasm file itself, which fails under newer Node.js, so it is handed over
// here, and stdin is read whole first, since the loader cannot read a pipe.
'use strict';
const fs = require('fs');
const path = require('path');

const input = fs.readFileSync(0);
let at = 0;
const output = [];
process.on('exit', () => fs.writeSync(1, output.join('')));

const driver = path.join(__dirname, 'parity_driver.js');
require(driver)({
  arguments: process.argv.slice(2),
  wasmBinary: fs.readFileSync(path.join(__dirname, 'parity_driver.wasm')),
  stdin: () => (at < input.length ? input[at++] : null),
  print: (line) => output.push(line + '\n'),
  printErr: (line) => fs.writeSync(2, line + '\n'),
});
