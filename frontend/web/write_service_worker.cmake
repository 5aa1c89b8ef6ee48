# Writes the service worker with the build's id: a digest of the files it caches, so a browser
# sees a new worker exactly when the build changed.
#   cmake -DSOURCE=service_worker.js -DDIR=build-web -P write_service_worker.cmake
set(digests "")
foreach(file index.html loader_worker.js tenfold.js tenfold.wasm atlas.png atlas.json
        manifest.webmanifest icon-192.png icon-512.png icon-maskable-512.png)
  file(SHA256 ${DIR}/${file} digest)
  string(APPEND digests ${digest})
endforeach()
# The faces the page draws its texts with (write_font_coverage put them there).
file(GLOB fonts RELATIVE ${DIR} ${DIR}/fonts/*.ttf)
list(SORT fonts)
foreach(file ${fonts})
  file(SHA256 ${DIR}/${file} digest)
  string(APPEND digests ${digest})
endforeach()
list(JOIN fonts " " TENFOLD_FONTS)
string(SHA256 build_id "${digests}")
string(SUBSTRING ${build_id} 0 16 TENFOLD_BUILD_ID)
configure_file(${SOURCE} ${DIR}/service_worker.js @ONLY)
