// The bundled server (web/serve.mjs) answers only with the files of its folder: nothing by a
// path that climbs out of it, nor by a symbolic link that leads out of it; GET and HEAD only;
// a malformed address is refused. It sends text, script and WebAssembly compressed as the
// request accepts, says that the answer depends on that (Vary), lets browsers keep the files
// whose names carry their digest and checks the others with it each time (ETag, 304).
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cp, mkdtemp, readFile, readdir, rm, symlink, writeFile } from 'node:fs/promises';
import { request as httpRequest } from 'node:http';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

import { startServer } from '../serve.mjs';
import { siteFolder } from './face.mjs';

// One request as a browser sends it; the body as it came, not decoded.
function get(port, path, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const request = httpRequest({ host: '127.0.0.1', port, path, method, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () =>
        resolve({
          status: response.statusCode,
          headers: response.headers,
          body: Buffer.concat(chunks),
        }),
      );
    });
    request.on('error', reject);
    request.end();
  });
}

// The status of a request written byte for byte (a client may send what fetch would mend).
function raw(port, text) {
  return new Promise((resolve, reject) => {
    const socket = connect(port, '127.0.0.1', () => socket.write(text));
    let answer = '';
    socket.on('data', (chunk) => (answer += chunk));
    socket.on('end', () => resolve(Number(/^HTTP\/1\.1 (\d+)/.exec(answer)?.[1])));
    socket.on('error', reject);
  });
}

describe('the server', () => {
  let folder;
  let outside;
  let server;
  let port;
  let files;
  before(async () => {
    // A copy of the site, with links out of it and one within it, beside a file of its own.
    outside = await mkdtemp(join(tmpdir(), 'tarvelo-outside-'));
    await writeFile(join(outside, 'secret.txt'), 'not for the web\n');
    folder = join(outside, 'site');
    await cp(siteFolder, folder, { recursive: true });
    files = await readdir(siteFolder);
    const icon = files.find((name) => name.endsWith('.svg'));
    await symlink('/etc', join(folder, 'etc'));
    await symlink('/etc/passwd', join(folder, 'passwd'));
    await symlink(join(outside, 'secret.txt'), join(folder, 'secret.txt'));
    await symlink('..', join(folder, 'up'));
    await symlink(icon, join(folder, 'icon.svg'));
    server = await startServer(folder, 0);
    port = server.address().port;
  });
  after(async () => {
    server.closeAllConnections();
    await new Promise((done) => server.close(done));
    await rm(outside, { recursive: true, force: true });
  });

  test('nothing outside its folder: not by climbing, not by a link', async () => {
    const cases = [
      ['/etc/passwd', 404],
      ['/passwd', 404],
      ['/secret.txt', 404],
      ['/up/secret.txt', 404],
      ['/up/site/index.html', 200], // out and back in: a file of the folder
      ['/../secret.txt', 404],
      ['/%2e%2e/secret.txt', 404],
      ['/..%2fsecret.txt', 404],
      ['/%2e%2e%2f%2e%2e%2fetc%2fpasswd', 404],
      ['/index.html%00.svg', 404],
      ['/%E0%A4%A', 400],
      ['/icon.svg', 200], // a link within the folder is the file it names
    ];
    for (const [path, status] of cases) {
      assert.equal(
        await raw(port, `GET ${path} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`),
        status,
        path,
      );
    }
    const { body } = await get(port, '/passwd');
    assert.doesNotMatch(body.toString(), /root:/);
  });

  test('GET and HEAD only', async () => {
    for (const method of ['POST', 'PUT', 'DELETE', 'PATCH', 'OPTIONS']) {
      const answer = await get(port, '/', {}, method);
      assert.equal(answer.status, 405, method);
      assert.equal(answer.headers.allow, 'GET, HEAD', method);
    }
  });

  test('compressed as the request accepts, the same file when decoded', async () => {
    const cases = [
      ['br, gzip, deflate', 'br'],
      ['gzip, deflate', 'gzip'],
      ['gzip;q=1, br;q=0', 'gzip'],
      ['*', 'br'],
      ['identity', undefined],
      [undefined, undefined],
    ];
    const decode = { br: brotliDecompressSync, gzip: gunzipSync, undefined: (body) => body };
    for (const name of [
      'index.html',
      ...files.filter((f) => /\.(js|css|wasm|webmanifest|svg)$/.test(f)),
    ]) {
      const file = await readFile(join(siteFolder, name));
      for (const [accept, encoding] of cases) {
        const answer = await get(port, `/${name}`, accept ? { 'Accept-Encoding': accept } : {});
        const where = `${name} for ${accept}`;
        assert.equal(answer.status, 200, where);
        assert.equal(answer.headers['content-encoding'], encoding, where);
        assert.equal(answer.headers.vary, 'Accept-Encoding', where);
        assert.equal(Number(answer.headers['content-length']), answer.body.length, where);
        assert.ok(decode[encoding](answer.body).equals(file), where);
        if (encoding && file.length > 1000)
          assert.ok(answer.body.length < file.length / 1.5, `${where}: compressed`);
      }
    }
  });

  test('files named by their digest are kept by browsers; the others are checked each time', async () => {
    for (const name of files) {
      const answer = await get(port, `/${name}`, { 'Accept-Encoding': 'gzip' });
      const digested = name !== 'index.html' && name !== 'sw.js';
      if (digested) {
        const digest = /\.([0-9a-f]{16})\.[a-z]+$/.exec(name)?.[1];
        assert.equal(
          digest,
          createHash('sha256')
            .update(await readFile(join(siteFolder, name)))
            .digest('hex')
            .slice(0, 16),
          name,
        );
      }
      assert.equal(
        answer.headers['cache-control'],
        digested ? 'public, max-age=31536000, immutable' : 'no-cache',
        name,
      );
      // Unchanged: answered without the file, for each encoding its own tag.
      const again = await get(port, `/${name}`, {
        'Accept-Encoding': 'gzip',
        'If-None-Match': answer.headers.etag,
      });
      assert.equal(again.status, 304, name);
      assert.equal(again.body.length, 0, name);
      const other = await get(port, `/${name}`, {
        'Accept-Encoding': 'br',
        'If-None-Match': answer.headers.etag,
      });
      assert.equal(other.status, name.endsWith('.png') ? 304 : 200, `${name} in another encoding`);
    }
  });

  test('HEAD tells what GET would send, without it', async () => {
    for (const path of ['/', `/${files.find((f) => f.endsWith('.wasm'))}`]) {
      const head = await get(port, path, { 'Accept-Encoding': 'gzip' }, 'HEAD');
      const full = await get(port, path, { 'Accept-Encoding': 'gzip' });
      assert.equal(head.status, 200);
      assert.equal(head.body.length, 0);
      for (const header of [
        'content-type',
        'content-length',
        'content-encoding',
        'etag',
        'cache-control',
      ]) {
        assert.equal(head.headers[header], full.headers[header], `${path} ${header}`);
      }
    }
  });
});
