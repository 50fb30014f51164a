# Writes the page's service worker from its template, named by the build: the
# first 16 hexadecimal digits of the SHA-256 of the page's files, so that a build
# that changes any of them is a worker of its own.
#
#   cmake -DTEMPLATE=FILE -DOUTPUT=FILE -DFOLDER=DIR -DFILES=a,b,... -P WebServiceWorker.cmake
string(REPLACE "," ";" files "${FILES}")
set(hashes "")
set(list "")
foreach(file IN LISTS files)
    file(SHA256 ${FOLDER}/${file} hash)
    string(APPEND hashes "${file} ${hash}\n")
    list(APPEND list "'${file}'")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING ${build} 0 16 PELLORY_WEB_BUILD)
list(JOIN list ", " PELLORY_WEB_FILE_LIST)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
