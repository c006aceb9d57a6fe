// The benchmark's floor page: the page's own HTML and CSS, with every control as the page shows
// it after start-up, and no program. This script only puts in the controls' styles and the
// picture the page drew (its pixels, which web/bench/bench.mjs writes in below), says that
// the page is ready and, for the slider figure, answers a key on the slider with what the
// page's step shows: the DOM writes the page made for the same step (recorded from the page by
// web/bench/bench.mjs), the step's lines drawn the way the program draws them (floor-lines.wasm,
// the program's own line drawing) and the same rectangle of the picture copied to the canvas.

// The picture: { width, height, runs }, runs being pairs of a count and the pixel (RGBA bytes
// as one number) that many pixels in a row have.
const PICTURE = null;

let steps = [];
let next = 0;
let lines;    // floor-lines.wasm: the steps' lines and the picture they are drawn into
let image;    // its picture as an image, without a copy
let context;

// A target is an element with an id and a path of child positions below it.
function resolve([id, ...path]) {
  let element = document.getElementById(id);
  for (const index of path) element = element.children[index];
  if (!element) throw new Error(`floor: no element at ${id} ${path.join(' ')}`);
  return element;
}

// What the line drawing's C library may ask of its host: it writes nothing and reads no
// environment.
function hostFor(memory) {
  const view = () => new DataView(memory().buffer);
  return {
    env: { emscripten_notify_memory_growth: () => {} },
    wasi_snapshot_preview1: {
      fd_write: (fd, iovs, count, written) => {
        let bytes = 0;
        for (let i = 0; i < count; i++) bytes += view().getUint32(iovs + 8 * i + 4, true);
        view().setUint32(written, bytes, true);
        return 0;
      },
      fd_seek: () => 70,
      fd_close: () => 0,
      environ_sizes_get: (count, size) => {
        view().setUint32(count, 0, true);
        view().setUint32(size, 0, true);
        return 0;
      },
      environ_get: () => 0,
      proc_exit: (code) => {
        throw new Error(`floor: the line drawing exited with ${code}`);
      },
    },
  };
}

function pictureImage() {
  const { memory } = lines;
  if (!image || image.data.buffer !== memory.buffer) {
    const width = lines.fl_width();
    const height = lines.fl_height();
    image = new ImageData(new Uint8ClampedArray(memory.buffer, lines.fl_pixels(), width * height * 4), width, height);
  }
  return image;
}

// plan: one list of writes a step, each [target, kind, name, value]; kind "put" copies the
// rectangle value = [x, y, width, height] of the floor's picture. drawing: where the line
// drawing is, the page's pixel density and the plan's slider positions, low and high.
window.floorPlan = async (plan, drawing) => {
  steps = plan.map((writes) =>
    writes.map(([target, kind, name, value]) => [resolve(target), kind, name, value]));
  next = 0;
  const canvas = document.querySelector('canvas');
  context = canvas.getContext('2d', { alpha: false });
  let exports;
  const { instance } = await WebAssembly.instantiateStreaming(fetch(drawing.url), hostFor(() => exports.memory));
  exports = instance.exports;
  lines = exports;
  lines._initialize();
  const count = lines.fl_prepare(drawing.ratio, drawing.low, drawing.high);
  if (count !== steps.length) throw new Error(`floor: ${count} steps of lines for ${steps.length} steps of writes`);
  if (lines.fl_width() !== canvas.width || lines.fl_height() !== canvas.height) {
    throw new Error(`floor: a picture of ${lines.fl_width()} x ${lines.fl_height()} for a canvas of ${canvas.width} x ${canvas.height}`);
  }
  // The page's picture at the plan's start.
  context.putImageData(pictureImage(), 0, 0);
};

function write([element, kind, name, value]) {
  switch (kind) {
    case 'style':
      element.style[name] = value;
      break;
    case 'attr':
      element.setAttribute(name, value);
      break;
    case 'remove':
      element.removeAttribute(name);
      break;
    case 'text':
      element.textContent = value;
      break;
    case 'value':
      element.value = value;
      break;
    case 'put': {
      const [x, y, w, h] = value;
      context.putImageData(pictureImage(), 0, 0, x, y, w, h);
      break;
    }
    default:
      throw new Error(`floor: cannot make a write of kind ${kind}`);
  }
}

document.querySelector('[data-name="ABC_HSB(1)"]').addEventListener('keydown', (event) => {
  if (!steps.length) return;
  event.preventDefault();
  const writes = steps[next];
  lines.fl_step(next);
  next = (next + 1) % steps.length;
  for (const w of writes) write(w);
});

// Every control's place, size, colours and font, as the page set them from its script (the
// page's security policy refuses style attributes in markup).
for (const element of document.querySelectorAll('[data-style]')) {
  element.style.cssText = element.dataset.style;
  element.removeAttribute('data-style');
}

// The picture as the page shows it at its first frame, copied onto the canvas as the page
// copies it.
if (PICTURE) {
  const { width, height, runs } = PICTURE;
  const pixels = new Uint32Array(width * height);
  for (let i = 0, at = 0; i < runs.length; at += runs[i], i += 2) pixels.fill(runs[i + 1], at, at + runs[i]);
  const image = new ImageData(new Uint8ClampedArray(pixels.buffer), width, height);
  document.querySelector('canvas').getContext('2d', { alpha: false }).putImageData(image, 0, 0);
}

document.documentElement.dataset.ready = 'true';
