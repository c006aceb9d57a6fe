// Starts the core from its WebAssembly module, which boot.js fetches and compiles as soon as the
// page runs. The module is self-contained (built by emscripten as a library of its own, with no
// loader of emscripten's): it asks the page only to be told when its memory has grown and for
// the few system calls of its C library, of which it uses the console alone. A failure says
// what it was, for boot.js to tell the user: the module's own (a file that did not load or one
// that is damaged), or a core of another build than this page.

// A failure with the reason boot.js tells: 'missing' or 'damaged'.
class StartFailure extends Error {
  constructor(reason, cause) {
    super(`${reason}: ${cause?.message ?? cause}`, { cause });
    this.reason = reason;
  }
}

// The functions of the core's C API that the page calls (web/core_api.cpp).
const API = [
  'tv_start', 'tv_number', 'tv_text', 'tv_text_length', 'tv_input', 'tv_outer',
  'tv_form_back_color', 'tv_stacking', 'tv_take_changed', 'tv_take_everything',
  'tv_take_changes', 'tv_types', 'tv_scrolls', 'tv_checks', 'tv_clicks', 'tv_presses_access_key',
  'tv_closes', 'tv_message_closed', 'tv_unloaded', 'tv_pixels', 'tv_device_pixel_ratio',
  'tv_set_device_pixel_ratio', 'tv_take_frame',
  // web/share_api.cpp: the link, the values, the SVG and the picture's menu.
  'tv_share_text', 'tv_share_length', 'tv_svg_forgotten', 'tv_link_input', 'tv_open_link',
  'tv_menu_count', 'tv_menu_text', 'tv_menu_number',
];

// The C library's system calls (WASI), as far as the core needs them: what it writes goes to
// the console, it has no environment, and it ends only when it fails.
const ERRNO_BADF = 8;
const ERRNO_SPIPE = 70;

function systemCalls(core) {
  const decoder = new TextDecoder();
  const lines = { 1: '', 2: '' };
  return {
    fd_write(fd, vectors, count, written) {
      if (!(fd in lines)) return ERRNO_BADF;
      const ints = core.HEAP32;
      let total = 0;
      for (let i = 0; i < count; i++) {
        const pointer = ints[(vectors >> 2) + 2 * i];
        const length = ints[(vectors >> 2) + 2 * i + 1];
        lines[fd] += decoder.decode(core.HEAPU8.subarray(pointer, pointer + length));
        total += length;
      }
      const end = lines[fd].lastIndexOf('\n');
      if (end >= 0) {
        (fd === 2 ? console.error : console.log)(lines[fd].slice(0, end));
        lines[fd] = lines[fd].slice(end + 1);
      }
      core.HEAP32[written >> 2] = total;
      return 0;
    },
    fd_seek: () => ERRNO_SPIPE,
    fd_close: () => 0,
    environ_sizes_get(count, size) {
      core.HEAP32[count >> 2] = 0;
      core.HEAP32[size >> 2] = 0;
      return 0;
    },
    environ_get: () => 0,
    proc_exit(code) {
      throw new WebAssembly.RuntimeError(`the core stopped (${code})`);
    },
  };
}

// `compiled`: a promise of the core's WebAssembly.Module; `api`: the functions to take from it
// (the core's C API; the benchmark's floor loads its line drawing with its own). Gives the
// core: those functions under their own names, and views of its memory (HEAPU8, HEAP32), made
// again whenever the memory grows (the former ones are then detached).
export async function loadCore(compiled, api = API) {
  const module = await compiled;  // its failure carries its reason already
  const core = {};
  let memory;
  const view = () => {
    core.HEAPU8 = new Uint8Array(memory.buffer);
    core.HEAP32 = new Int32Array(memory.buffer);
  };
  const imports = {
    env: { emscripten_notify_memory_growth: () => view() },
    wasi_snapshot_preview1: systemCalls(core),
  };
  let exports;
  try {
    // A LinkError is a core of another build than this page.
    exports = (await WebAssembly.instantiate(module, imports)).exports;
    const missing = ['_initialize', ...api].filter((name) => typeof exports[name] !== 'function');
    if (!(exports.memory instanceof WebAssembly.Memory) || missing.length) {
      throw new Error(`the core has no ${missing.join(', ') || 'memory'}`);
    }
  } catch (error) {
    throw new StartFailure('damaged', error);
  }
  memory = exports.memory;
  view();
  for (const name of api) core[name] = exports[name];
  try {
    exports._initialize();  // the C++ library's and the program's static objects
  } catch (error) {
    throw new StartFailure('damaged', error);
  }
  return core;
}
