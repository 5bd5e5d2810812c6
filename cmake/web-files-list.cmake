# cmake -DDIR=<site>/data -DOUT=<site>/files.json -P web-files-list.cmake
# The data files the page loads before the show starts, with their sizes (in
# bytes, for the progress bar: a server may send them compressed).
file(GLOB files RELATIVE ${DIR} ${DIR}/*)
list(SORT files)
set(json "{\"files\": [")
set(sep "")
foreach(name ${files})
  file(SIZE ${DIR}/${name} size)
  string(APPEND json "${sep}\n  {\"name\": \"${name}\", \"size\": ${size}}")
  set(sep ",")
endforeach()
string(APPEND json "\n]}\n")
file(WRITE ${OUT} "${json}")
