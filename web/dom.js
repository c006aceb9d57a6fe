// Writing to the document: only what differs from what it holds, since an event changes a few
// of the things a control shows and the browser takes every write of an attribute as a change
// (a mutation record, and an accessibility event for a screen reader).

export function setAttributeIfChanged(element, name, value) {
  const wanted = String(value);
  if (element.getAttribute(name) !== wanted) element.setAttribute(name, wanted);
}

export function removeAttributeIfPresent(element, name) {
  if (element.hasAttribute(name)) element.removeAttribute(name);
}

export function setStyleIfChanged(style, property, value) {
  if (style[property] !== value) style[property] = value;
}

// A span that only a screen reader reads.
export function hidden(className = 'sr') {
  const span = document.createElement('span');
  span.className = className;
  return span;
}

export function cssColour(colour) {
  const r = colour & 0xff;
  const g = (colour >> 8) & 0xff;
  const b = (colour >> 16) & 0xff;
  return `rgb(${r}, ${g}, ${b})`;
}

// A caption with "&" before its access key: the key underlined, "&&" a plain "&".
export function showCaption(element, caption) {
  element.replaceChildren();
  let plain = '';
  for (let i = 0; i < caption.length; i++) {
    const c = caption[i];
    if (c === '&' && i + 1 < caption.length) {
      const next = caption[++i];
      if (next === '&') {
        plain += '&';
        continue;
      }
      if (plain) element.append(plain);
      plain = '';
      const key = document.createElement('u');
      key.textContent = next;
      element.append(key);
      continue;
    }
    plain += c;
  }
  if (plain) element.append(plain);
}
