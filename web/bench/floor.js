// The benchmark's floor page: the page's own HTML and CSS, with every control as the page shows
// it after start-up, and no program. This script only puts in the controls' styles and the
// picture the page drew (its pixels, which web/bench/bench.mjs writes in below), says that
// the page is ready and, for the slider figure, answers a key on the slider with what the
// page's step shows: the DOM writes the page made for the same step (recorded from the page by
// web/bench/bench.mjs), the step's lines drawn the way the program draws them (floor-lines.wasm,
// the program's own line drawing) and the same rectangles of the picture copied to the canvas.

// The picture: { width, height, runs }, runs being pairs of a count and the pixel (RGBA bytes
// as one number) that many pixels in a row have.
const PICTURE = null;

let steps = [];
let next = 0;
let lines; // floor-lines.wasm: the steps' lines and the picture they are drawn into
let image; // its picture as an image, without a copy
let context;

// A target is an element with an id and a path of child positions below it.
function resolve([id, ...path]) {
  let element = document.getElementById(id);
  for (const index of path) element = element.children[index];
  if (!element) throw new Error(`floor: no element at ${id} ${path.join(' ')}`);
  return element;
}

function pictureImage() {
  const { buffer } = lines.HEAPU8;
  if (!image || image.data.buffer !== buffer) {
    const width = lines.fl_width();
    const height = lines.fl_height();
    image = new ImageData(
      new Uint8ClampedArray(buffer, lines.fl_pixels(), width * height * 4),
      width,
      height,
    );
  }
  return image;
}

// plan: one list of writes a step, each [target, kind, name, value]; kind "put" copies the
// rectangle value = [x, y, width, height] of the floor's picture. drawing: where the line
// drawing and the page's core loader are, the page's pixel density and the plan's slider
// positions, low and high.
window.floorPlan = async (plan, drawing) => {
  steps = plan.map((writes) =>
    writes.map(([target, kind, name, value]) => [resolve(target), kind, name, value]),
  );
  next = 0;
  const canvas = document.querySelector('canvas');
  context = canvas.getContext('2d', { alpha: false });
  const { loadCore } = await import(drawing.loader);
  lines = await loadCore(WebAssembly.compileStreaming(fetch(drawing.url)), [
    'fl_prepare',
    'fl_width',
    'fl_height',
    'fl_pixels',
    'fl_step',
  ]);
  const count = lines.fl_prepare(drawing.ratio, drawing.low, drawing.high);
  if (count !== steps.length)
    throw new Error(`floor: ${count} steps of lines for ${steps.length} steps of writes`);
  if (lines.fl_width() !== canvas.width || lines.fl_height() !== canvas.height) {
    throw new Error(
      `floor: a picture of ${lines.fl_width()} x ${lines.fl_height()} for a canvas of ${canvas.width} x ${canvas.height}`,
    );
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
  for (let i = 0, at = 0; i < runs.length; at += runs[i], i += 2)
    pixels.fill(runs[i + 1], at, at + runs[i]);
  const image = new ImageData(new Uint8ClampedArray(pixels.buffer), width, height);
  document.querySelector('canvas').getContext('2d', { alpha: false }).putImageData(image, 0, 0);
}

document.documentElement.dataset.ready = 'true';
