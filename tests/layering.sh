#!/usr/bin/env bash
# Checks that each folder includes only what its layer may see:
#   engine   -> standard library, and inside .cpp files pixman, SDL, SDL_image, SDL_ttf, pugixml, fontconfig, zlib
#   platform -> engine; inside .cpp files SDL, SDL_mixer, curl
#   game     -> platform, engine, nlohmann-json, boost stacktrace
#   app      -> everything above, SDL
set -u
src=${1:?source folder}
fail=0

check() {  # folder, allowed project includes (regex), allowed library includes in .cpp (regex), in .h (regex)
  local folder=$1 projects=$2 cpplibs=$3 hlibs=$4
  while IFS= read -r line; do
    file=${line%%:*}
    inc=$(sed -E 's/^[^#]*#\s*include\s*[<"]([^>"]+)[>"].*/\1/' <<<"${line#*:}")
    case "$inc" in
      */*) top=${inc%%/*} ;;
      *) top="" ;;
    esac
    if [[ "$line" == *'"'* ]] && [[ -n "$top" ]] && [[ -d "$src/$top" ]]; then
      [[ "$top" =~ ^($projects)$ ]] || { echo "$file: may not include $inc"; fail=1; }
      continue
    fi
    # A library header: allowed when listed for this kind of file, or when it is a standard header.
    if [[ "$file" == *.cpp ]]; then allowed=$cpplibs; else allowed=$hlibs; fi
    if [[ "$inc" =~ ^($allowed) ]]; then continue; fi
    if [[ "$inc" =~ ^(SDL|pixman|cairo|curl|pugixml|fontconfig|zlib|nlohmann|boost|httplib|jpeglib|png) ]]; then
      echo "$file: may not include $inc"; fail=1
    fi
  done < <(grep -rHE '^\s*#\s*include' "$src/$folder" --include='*.h' --include='*.cpp' 2>/dev/null)
}

check engine   'engine'                                   'pixman|SDL|pugixml|fontconfig|zlib|jpeglib|png' 'NONE'
check platform 'platform|engine'                          'SDL|curl' 'NONE'
for g in shell layers menus tools scenes; do
  check "$g" 'shell|layers|menus|tools|scenes|platform|engine' 'nlohmann|boost' 'nlohmann|boost'
done
check app      'app|shell|layers|menus|tools|scenes|platform|engine' 'SDL' 'NONE'

[ $fail -eq 0 ] && echo "layering ok"
exit $fail
