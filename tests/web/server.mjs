// A static server for the built page on 127.0.0.1, as any web server would
// serve it, plus what the tests alone ask for: the Linux build's screenshot to
// compare with, and the page around the test build that fails on purpose.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.woff2': 'font/woff2',
};

// Serves build's files; resolves with the server, its address, and stop(),
// which ends it and every connection to it. edits may change a file's text
// as it is served: edits[path] = text => text'.
export async function serve(build, source, edits = {}) {
  const routes = {
    '/reference/linux.png': join(source, 'docs/screenshot.png'),
  };
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    try {
      let body;
      if (path === '/failing.html') {
        const page = await readFile(join(build, 'index.html'), 'utf8');
        body = page.replace('Pellory_Small.js', 'Pellory_Small.failing.js');
      } else {
        const file = routes[path] ?? join(build, path === '/' ? 'index.html' : path);
        if (!file.startsWith(build) && !routes[path]) throw new Error('outside');
        body = await readFile(file);
      }
      if (edits[path]) body = edits[path](body.toString());
      const type = path === '/failing.html' || path === '/' ? '.html' : extname(path);
      response.writeHead(200, { 'Content-Type': types[type] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  const stop = () => new Promise(resolve => {
    server.close(resolve);
    server.closeAllConnections();
  });
  return { server, url: `http://127.0.0.1:${server.address().port}`, stop };
}
