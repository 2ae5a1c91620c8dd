# Writes the site's worker (sw.js) from its template: the cache named after a hash of the
# site's files, so every build that changes any of them names a cache of its own, and the
# list of files the worker keeps.
#   cmake -DSITE=DIR -DTEMPLATE=web/sw.js -DFILES="a;b;..." -P WriteWorker.cmake
set(digests "")
set(quoted "")
foreach(file IN LISTS FILES)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  list(APPEND quoted "'${file}'")
endforeach()
file(SHA256 ${TEMPLATE} digest)
string(APPEND digests "sw.js ${digest}\n")
string(SHA256 hash "${digests}")
string(SUBSTRING ${hash} 0 16 hash)
list(JOIN quoted ", " fileList)

file(READ ${TEMPLATE} worker)
string(REPLACE "@BUILD_HASH@" "${hash}" worker "${worker}")
string(REPLACE "@BUILD_FILES@" "${fileList}" worker "${worker}")
file(WRITE ${SITE}/sw.js "${worker}")
