#!/usr/bin/env bash
# Builds the three release packages into dist/:
#   skrivolant-<version>-windows-x86_64.zip         the Windows program in one folder that runs wherever it is unzipped
#   skrivolant-<version>-windows-x86_64-setup.exe   the Windows installer: Start menu and "Apps", no administrator
#   skrivolant_<version>_amd64.deb                  the Linux program with its menu entry and icons, for apt-get install
# The first run also builds Qt for Windows (see the README); later runs reuse it.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$repo_root"

bash scripts/setup.sh package

echo "== Debian package"
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
(cd build-release && cpack -G DEB)

echo "== Windows zip and installer"
bash scripts/windows.sh build
(cd build-windows-cross && cpack -G "ZIP;NSIS")

echo "== Packages in dist/"
ls -l dist/*.zip dist/*-setup.exe dist/*.deb
