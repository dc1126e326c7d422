# What the scripts share. Sourced, not run:  . "$(dirname "${BASH_SOURCE[0]}")/common.sh"
#   repo_root    the checkout (or the bare root's copy of it) the sourcing script belongs to
#   cache_dir    Qt for Windows and the bare root's tarball: outside the checkout, so every checkout and CI run on
#                the machine shares them; SKRIVOLANT_CACHE moves it
#   apt_options  for every apt-get that fetches: a mirror that does not answer fails the command within minutes
#                instead of hanging it
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache_dir=${SKRIVOLANT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/skrivolant}
apt_options=(-o Acquire::http::Timeout=30 -o Acquire::https::Timeout=30 -o Acquire::Retries=2)
