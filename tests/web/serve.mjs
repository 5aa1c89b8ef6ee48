// Serves a folder on 127.0.0.1 (the web build for a person to play, and for the browser tests).
//   node serve.mjs DIR [PORT] [HOST]   PORT 0 picks a free one; HOST 0.0.0.0 serves the network
//                                      too (a phone on the same network); the address is printed.
import {createReadStream, statSync} from 'node:fs';
import {createServer} from 'node:http';
import {networkInterfaces} from 'node:os';
import {extname, join, normalize, resolve, sep} from 'node:path';
import {pathToFileURL} from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.ttf': 'font/ttf',
};

/** Starts serving `dir`; resolves to {server, url}. */
export function serve(dir, port = 0, host = '127.0.0.1') {
  const root = resolve(dir);
  const server = createServer((request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(root, path));
    // Nothing outside the folder, whatever the path says.
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    let size;
    try {
      const stat = statSync(file);
      if (!stat.isFile()) throw new Error('not a file');
      size = stat.size;
    } catch {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
      'Content-Length': size,
      'Cache-Control': 'no-store',
    });
    if (request.method === 'HEAD') return response.end();
    createReadStream(file).pipe(response);
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () =>
      done({server, url: `http://${host === '0.0.0.0' ? '127.0.0.1' : host}:${server.address().port}/`}));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [dir, port, host] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node serve.mjs DIR [PORT]');
    process.exit(2);
  }
  try {
    const {url} = await serve(dir, Number(port ?? 8080), host || '127.0.0.1');
    console.log(`Tenfold is served at ${url} (Ctrl+C stops it)`);
    if (host === '0.0.0.0') {
      const addresses = Object.values(networkInterfaces()).flat()
        .filter((a) => a && a.family === 'IPv4' && !a.internal).map((a) => a.address);
      for (const a of addresses)
        console.log(`  on this network: http://${a}:${new URL(url).port}/ (no offline copy` +
                    ' over plain http: a service worker needs https or this machine)');
    }
  } catch (error) {
    // One line, as the leaderboard server says it: a port in use is not a crash.
    console.error(`Cannot listen: ${error.message}`);
    process.exit(1);
  }
}
