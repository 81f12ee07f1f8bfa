# cmake -DWEB_DIR=... -DTEMPLATE=... -P stamp_service_worker.cmake: writes WEB_DIR/service-worker.js
# with the version of the files it keeps (a hash of their bytes), so that a new build is a new copy.
set(hashes "")
foreach(file index.html zamu.js zamu.wasm zamu-asyncify.js zamu-asyncify.wasm manifest.webmanifest
             icons/zamu-48.png icons/zamu-192.png icons/zamu-512.png)
  file(SHA256 ${WEB_DIR}/${file} hash)
  string(APPEND hashes ${hash})
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 ZAMU_WEB_VERSION)
configure_file(${TEMPLATE} ${WEB_DIR}/service-worker.js @ONLY)
