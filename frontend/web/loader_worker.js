// Fetches, compiles and decodes what the game needs from the page's first moment, beside the
// page's own work: the game's code (compiled as it arrives) and the sprite atlas (decoded here).
// Each arrives at the page as one message, {wasm: Module} or {atlas: ImageBitmap, layout: text},
// or {failed: 'wasm' | 'atlas', error: text}, when the page then loads that one itself.
'use strict';

function file(name) {
  return fetch(name).then(function(response) {
    if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
    return response;
  });
}

function compile() {
  var bytes = function() {
    return file('tenfold.wasm').then(function(response) { return response.arrayBuffer(); })
      .then(function(buffer) { return WebAssembly.compile(buffer); });
  };
  if (!WebAssembly.compileStreaming) return bytes();
  // A server that does not name the type application/wasm gets the slower way.
  return WebAssembly.compileStreaming(file('tenfold.wasm')).catch(bytes);
}

function decodeAtlas() {
  return Promise.all([
    file('atlas.png').then(function(response) { return response.blob(); })
      .then(function(blob) {
        // The texels as painted: straight alpha, no colour management.
        return createImageBitmap(blob, {premultiplyAlpha: 'none', colorSpaceConversion: 'none'});
      }),
    file('atlas.json').then(function(response) { return response.text(); }),
  ]);
}

var failed = function(what) {
  return function(error) { self.postMessage({failed: what, error: String(error)}); };
};
compile().then(function(module) { self.postMessage({wasm: module}); }, failed('wasm'));
decodeAtlas().then(function(both) {
  self.postMessage({atlas: both[0], layout: both[1]}, [both[0]]);
}, failed('atlas'));
