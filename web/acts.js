// The user's acts: each runs in the core, then the page shows what it changed. While the
// message is up, or once the program has ended, an act does nothing.

let blocked = () => false;
let after = () => {};

export function watchActs({ isBlocked, afterAct }) {
  blocked = isBlocked;
  after = afterAct;
}

export function isBlocked() {
  return blocked();
}

export function act(run) {
  if (blocked()) return;
  run();
  after();
}
