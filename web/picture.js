// The picture: the core draws it into its own pixels at the density it is shown at, and only
// the tiles that changed are copied onto the canvas, which holds one canvas pixel per device
// pixel and so is drawn unscaled.

import { Num, TWIPS_PER_PIXEL, core, heap, number } from './core.js';
import { cssColour } from './dom.js';

export function buildPicture(control) {
  const element = document.createElement('div');
  element.className = 'picture';
  const canvas = document.createElement('canvas');
  canvas.setAttribute('role', 'img');
  canvas.width = 1;
  canvas.height = 1;
  element.append(canvas);
  control.canvas = canvas;
  control.canvasWidth = control.canvasHeight = 1;
  control.context = canvas.getContext('2d', { alpha: false });
  control.focusTarget = canvas;
  control.localScale = 1;
  // The picture's side in its own pixels: the drawing area reaches its far edge, one more twip.
  control.logicalSide = Math.ceil((number(Num.width, control.id) + 1) / TWIPS_PER_PIXEL);
  // After each redraw the picture's description is told to a screen reader, politely.
  control.live = document.getElementById('picture-live');
  return element;
}

// Shows the picture `scale` times its own size on the screen, of which the layout scales
// `localScale` itself (the rest is a transform of the whole form): the core draws it anew at
// the device pixels that this covers, the trail included.
export function showPictureAt(control, scale, localScale) {
  control.shownSide = undefined;
  showAtRatio(control, (window.devicePixelRatio || 1) * scale, localScale);
}

// Shows the picture `deviceSide` device pixels a side, `cssSide` CSS pixels (the touch layout,
// which chooses the two to be the same length on the screen): the core draws it at the
// density that makes its pixels exactly that many, so the screen shows each canvas pixel in
// one device pixel.
export function showPictureSide(control, deviceSide, cssSide) {
  // The core keeps ceil(logical * ratio) device pixels a side, `logical` the picture's side
  // in its own pixels: the largest ratio that keeps deviceSide.
  const logical = control.logicalSide;
  let ratio = deviceSide / logical;
  while (Math.ceil(logical * ratio) > deviceSide) ratio -= ratio * Number.EPSILON;
  control.shownSide = cssSide;
  showAtRatio(control, ratio, ratio / (window.devicePixelRatio || 1));
}

function showAtRatio(control, ratio, localScale) {
  const moved = control.localScale !== localScale;
  control.localScale = localScale;
  if (ratio !== core.tv_device_pixel_ratio()) {
    core.tv_set_device_pixel_ratio(ratio);
    core.tv_take_changed(control.id);
    showPicture(control, true);
  } else if (moved) {
    showPicture(control, false, true);
  }
}

// `all`: the whole picture is copied; `resized`: its size on the screen is worked out again,
// as it is whenever the core's picture has another size or density.
export function showPicture(control, all, resized = all) {
  const frame = core.tv_take_frame() >> 2;
  const ints = core.HEAP32; // a new view after the memory grows
  const width = ints[frame];
  const height = ints[frame + 1];
  const count = ints[frame + 2];
  const canvas = control.canvas;
  const ratio = core.tv_device_pixel_ratio();
  // The canvas holds the core's picture and, where that makes its length on the screen one
  // that the browsers hold exactly, a pixel or two of its background more to the right and
  // below: a canvas shown at a length they round is drawn scaled, its lines doubled or dropped.
  const side = (length) =>
    control.shownSide === undefined ? heldLength(length, control.localScale / ratio) : length;
  const canvasWidth = side(width);
  const canvasHeight = side(height);
  // The canvas's size is written here alone, so what was last written is what it has.
  if (control.canvasWidth !== canvasWidth || control.canvasHeight !== canvasHeight) {
    canvas.width = control.canvasWidth = canvasWidth;
    canvas.height = control.canvasHeight = canvasHeight;
    if (canvasWidth > width || canvasHeight > height) {
      control.context.fillStyle = cssColour(number(Num.backColor, control.id));
      control.context.fillRect(0, 0, canvasWidth, canvasHeight);
    }
    all = resized = true;
  }
  if (resized) {
    // Its size in the layout's CSS pixels: as many device pixels as the canvas has. Written
    // here alone too (reading a style back costs more than writing it).
    const cssWidth = control.shownSide ?? (canvasWidth * control.localScale) / ratio;
    const cssHeight = control.shownSide ?? (canvasHeight * control.localScale) / ratio;
    if (control.cssWidth !== cssWidth || control.cssHeight !== cssHeight) {
      canvas.style.width = `${cssWidth}px`;
      canvas.style.height = `${cssHeight}px`;
      control.cssWidth = cssWidth;
      control.cssHeight = cssHeight;
    }
  }
  if (!all && count === 0) return;
  // The image first: making it may grow the memory, after which `ints` is stale.
  const image = pictureImage(control, width, height);
  if (all) {
    control.context.putImageData(image, 0, 0, 0, 0, width, height);
    return;
  }
  const rects = core.HEAP32;
  for (let i = frame + 3, end = frame + 3 + 4 * count; i < end; i += 4) {
    control.context.putImageData(image, 0, 0, rects[i], rects[i + 1], rects[i + 2], rects[i + 3]);
  }
}

// The least number of canvas pixels, from `length` on, whose length in CSS pixels (`scale`
// each) is a whole number of 64ths, as both browsers lay lengths out; `length` where none
// within a few pixels is.
function heldLength(length, scale) {
  for (let n = length; n <= length + 8; n++) {
    const css = n * scale * 64;
    if (Math.abs(css - Math.round(css)) < 1e-6) return n;
  }
  return length;
}

// The core's pixels as an image, without a copy; made again when the memory has grown (its
// former buffer is then detached) or the picture has moved or changed its size.
function pictureImage(control, width, height) {
  // The pointer first: the core makes a picture's pixels when they are first asked for, and the
  // memory may grow for them, which detaches the buffer that was there before.
  const pointer = core.tv_pixels();
  const buffer = heap().buffer;
  const image = control.image;
  if (
    image &&
    image.data.buffer === buffer &&
    image.data.byteOffset === pointer &&
    image.width === width &&
    image.height === height
  ) {
    return image;
  }
  control.image = new ImageData(
    new Uint8ClampedArray(buffer, pointer, width * height * 4),
    width,
    height,
  );
  return control.image;
}
