// Loads the core for its loader (tarvelo-core.js, written by emscripten) from its WebAssembly
// module, which boot.js fetches and compiles as soon as the page runs. A failure says what it
// was, for boot.js to tell the user: the module's own (a file that did not load or one that
// is damaged), or a core of another build than its loader.

// A failure with the reason boot.js tells: 'missing' or 'damaged'.
class StartFailure extends Error {
  constructor(reason, cause) {
    super(`${reason}: ${cause?.message ?? cause}`, { cause });
    this.reason = reason;
  }
}

async function instantiate(compiled, imports) {
  const module = await compiled;  // its failure carries its reason already
  try {
    return await WebAssembly.instantiate(module, imports);
  } catch (error) {
    // A LinkError is a core of another build than its loader.
    throw new StartFailure('damaged', error);
  }
}

// `compiled`: a promise of the core's WebAssembly.Module.
export function loadCore(createCore, compiled) {
  return new Promise((resolve, reject) => {
    const instantiateWasm = (imports, receive) => {
      instantiate(compiled, imports).then((instance) => receive(instance), reject);
      return {};
    };
    createCore({ instantiateWasm }).then(resolve, (error) => reject(new StartFailure('damaged', error)));
  });
}
