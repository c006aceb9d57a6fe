// Put into the page before its own scripts by web/bench/bench.mjs, for one recording load only
// (never for a timed one): while window.benchRecording is true, every DOM write the page makes
// is kept in window.benchWrites as { target, kind, name, value, changed }, target being the
// nearest element with an id and the child positions below it, value what was written and
// changed whether the write changed what the DOM holds.
(() => {
  const writes = [];
  window.benchWrites = writes;
  window.benchRecording = false;

  const where = (element) => {
    const path = [];
    let node = element;
    while (node && !node.id) {
      if (!node.parentElement) return ['(detached)', element.tagName];
      path.unshift(Array.prototype.indexOf.call(node.parentElement.children, node));
      node = node.parentElement;
    }
    return node ? [node.id, ...path] : ['(detached)', element.tagName];
  };
  // Makes the write and keeps it, with what the DOM held before and after it.
  const keep = (element, kind, name, value, read, make) => {
    if (!window.benchRecording) return make();
    const before = read();
    const result = make();
    writes.push({ target: where(element), kind, name, value, changed: read() !== before });
    return result;
  };
  const setter = (proto, property, kind) => {
    const d = Object.getOwnPropertyDescriptor(proto, property);
    Object.defineProperty(proto, property, {
      ...d,
      set(value) {
        keep(
          this,
          kind,
          property,
          String(value),
          () => d.get.call(this),
          () => d.set.call(this, value),
        );
      },
    });
  };
  setter(Node.prototype, 'textContent', 'text');
  setter(HTMLInputElement.prototype, 'value', 'value');
  setter(HTMLInputElement.prototype, 'checked', 'checked');
  setter(HTMLCanvasElement.prototype, 'width', 'canvas');
  setter(HTMLCanvasElement.prototype, 'height', 'canvas');
  setter(HTMLElement.prototype, 'lang', 'lang');
  setter(HTMLElement.prototype, 'hidden', 'hidden');

  const { setAttribute, removeAttribute, getAttribute } = Element.prototype;
  Element.prototype.setAttribute = function (name, value) {
    return keep(
      this,
      'attr',
      name,
      String(value),
      () => getAttribute.call(this, name),
      () => setAttribute.call(this, name, value),
    );
  };
  Element.prototype.removeAttribute = function (name) {
    return keep(
      this,
      'remove',
      name,
      null,
      () => getAttribute.call(this, name),
      () => removeAttribute.call(this, name),
    );
  };
  for (const method of ['replaceChildren', 'append', 'prepend', 'remove']) {
    const f = Element.prototype[method];
    Element.prototype[method] = function (...args) {
      return keep(
        this,
        method,
        '',
        null,
        () => this.innerHTML,
        () => f.apply(this, args),
      );
    };
  }
  for (const method of ['add', 'remove', 'toggle']) {
    const f = DOMTokenList.prototype[method];
    DOMTokenList.prototype[method] = function (...args) {
      if (window.benchRecording)
        writes.push({
          target: ['(class list)'],
          kind: 'class',
          name: method,
          value: args.join(' '),
          changed: true,
        });
      return f.apply(this, args);
    };
  }

  const { putImageData } = CanvasRenderingContext2D.prototype;
  CanvasRenderingContext2D.prototype.putImageData = function (image, ...args) {
    if (window.benchRecording) {
      const [dx, dy, x = 0, y = 0, w = image.width, h = image.height] = args;
      const size = image.width === this.canvas.width && image.height === this.canvas.height;
      writes.push({
        target: where(this.canvas),
        kind: dx === 0 && dy === 0 && size ? 'put' : 'put elsewhere',
        name: '',
        value: [x, y, w, h],
        changed: true,
      });
    }
    return putImageData.call(this, image, ...args);
  };

  // An element's style: a stand-in that keeps every property set on it.
  const style = Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'style');
  const standIns = new WeakMap();
  Object.defineProperty(HTMLElement.prototype, 'style', {
    ...style,
    get() {
      const real = style.get.call(this);
      if (!window.benchRecording) return real;
      let standIn = standIns.get(this);
      if (!standIn) {
        const element = this;
        standIn = new Proxy(real, {
          get(target, key) {
            const value = Reflect.get(target, key, target);
            return typeof value === 'function' ? value.bind(target) : value;
          },
          set(target, key, value) {
            keep(
              element,
              'style',
              key,
              String(value),
              () => target[key],
              () => {
                target[key] = value;
              },
            );
            return true;
          },
        });
        standIns.set(this, standIn);
      }
      return standIn;
    },
  });
})();
