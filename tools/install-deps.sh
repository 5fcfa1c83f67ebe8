#!/usr/bin/env bash
# Installs the Debian packages listed in tools/debian-packages.txt that are missing. A package of
# another architecture (name:arch, such as wine32:i386) has that architecture added first.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t wanted < <(grep -v -e '^#' -e '^[[:space:]]*$' "$here/debian-packages.txt")
missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  native=$(dpkg --print-architecture)
  for pkg in "${missing[@]}"; do
    case "$pkg" in
      *:*)
        arch=${pkg##*:}
        if [ "$arch" != "$native" ] && ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
          echo "adding the $arch architecture"
          $sudo_cmd dpkg --add-architecture "$arch"
        fi
        ;;
    esac
  done
  echo "installing: ${missing[*]}"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
