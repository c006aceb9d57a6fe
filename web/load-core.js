// Loads the core for its loader (tarvelo-core.js, written by emscripten): the page fetches and
// instantiates the WebAssembly itself, so that a failure says what it was, a file that did not
// load or one that is damaged or of another build (boot.js tells the user).

// A failure with the reason boot.js tells: 'missing' or 'damaged'.
class StartFailure extends Error {
  constructor(reason, cause) {
    super(`${reason}: ${cause?.message ?? cause}`, { cause });
    this.reason = reason;
  }
}

async function instantiate(url, imports) {
  let response;
  try {
    response = await fetch(url, { credentials: 'same-origin' });
  } catch (error) {
    throw new StartFailure('missing', error);
  }
  if (!response.ok) throw new StartFailure('missing', new Error(`${url}: ${response.status}`));
  try {
    // Compiled as it arrives where the host sends the right type; otherwise once it is there.
    if ((response.headers.get('Content-Type') ?? '').startsWith('application/wasm')) {
      return await WebAssembly.instantiateStreaming(response, imports);
    }
    return await WebAssembly.instantiate(await response.arrayBuffer(), imports);
  } catch (error) {
    // A CompileError is a damaged file, a LinkError a core of another build than its loader;
    // anything else is the download breaking off.
    const damaged = error instanceof WebAssembly.CompileError || error instanceof WebAssembly.LinkError;
    throw new StartFailure(damaged ? 'damaged' : 'missing', error);
  }
}

export function loadCore(createCore) {
  const url = new URL('tarvelo-core.wasm', import.meta.url);
  return new Promise((resolve, reject) => {
    const instantiateWasm = (imports, receive) => {
      instantiate(url, imports).then(({ instance, module }) => receive(instance, module), reject);
      return {};
    };
    createCore({ instantiateWasm }).then(resolve, (error) => reject(new StartFailure('damaged', error)));
  });
}
