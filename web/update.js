// The offline copy and its updates: registers the service worker (sw.js), and when the worker
// has kept a new version of the site whole, offers the user to switch to it with a small
// notice; the switch reloads the page. A page that already is that version (loaded from the
// network, as a reload that bypasses the cache does) lets the worker take over at once, so that
// the next load is not an older version than this one.

const HOURLY = 60 * 60 * 1000;

function versionOf(worker) {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = (event) => resolve(event.data);
    worker.postMessage('version?', [channel.port2]);
  });
}

function showNotice(registration) {
  if (document.getElementById('update')) return;
  const notice = document.createElement('div');
  notice.id = 'update';
  notice.setAttribute('role', 'status');
  const text = document.createElement('p');
  text.textContent = 'A new version of Tarvelo is ready.';
  const update = document.createElement('button');
  update.textContent = 'Update';
  const later = document.createElement('button');
  later.textContent = 'Not now';
  const buttons = document.createElement('span');
  buttons.className = 'buttons';
  buttons.append(update, later);
  notice.append(text, buttons);
  update.addEventListener('click', () => {
    const waiting = registration.waiting;
    if (!waiting) {
      location.reload(); // another page of the site has switched already
      return;
    }
    navigator.serviceWorker.addEventListener('controllerchange', () => location.reload(), {
      once: true,
    });
    waiting.postMessage('take over');
  });
  // The notice lies above the form, over its bottom right corner: the page may scroll that far
  // further, and what the focus brings into view stands above the notice.
  const root = document.documentElement;
  // The notice of a link or of the picture's menu stands above this one (--update-room).
  later.addEventListener('click', () => {
    notice.remove();
    root.style.scrollPaddingBottom = document.body.style.paddingBottom = '';
    root.style.removeProperty('--update-room');
  });
  document.body.append(notice);
  const room = `${notice.offsetHeight + 16}px`;
  root.style.scrollPaddingBottom = document.body.style.paddingBottom = room;
  root.style.setProperty('--update-room', room);
}

// `version` is this page's own.
export async function keepOffline(version) {
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
  const registration = await navigator.serviceWorker.register('sw.js');
  const consider = async (worker) => {
    // With no version before it, a worker takes over by itself.
    if (!registration.active || worker.state !== 'installed') return;
    if ((await versionOf(worker)) === version) worker.postMessage('take over');
    else showNotice(registration);
  };
  const watch = (worker) =>
    worker?.addEventListener('statechange', () => worker.state === 'installed' && consider(worker));
  if (registration.waiting) consider(registration.waiting);
  watch(registration.installing);
  registration.addEventListener('updatefound', () => watch(registration.installing));
  // A page that no worker answered (a reload that bypasses the cache) asks for the site's
  // worker as it is now; the browser does so by itself for the pages a worker answers.
  if (registration.active && !navigator.serviceWorker.controller)
    registration.update().catch(() => {});
  // A page left open for days still hears of a new version.
  setInterval(() => registration.update().catch(() => {}), HOURLY);
}
