#!/usr/bin/env bash
# Where fetch_qemu_i386 takes Debian's backports suite from: the Debian
# archive URIs of the system's own apt sources, read by apt from small
# fixture setups (one-line and deb822 files) that apt is pointed at.
#   apt_sources_tests.sh SOURCE_DIR
set -u
source "$1/scripts/lib.sh"
passed=0
failed=0

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# setup NAME: a fresh apt configuration in $tmp/NAME, used by apt_opts.
setup() {
  dir="$tmp/$1"
  mkdir -p "$dir/sources.list.d" "$dir/lists/partial"
  apt_opts=(-o Dir::Etc::SourceList="$dir/sources.list" -o Dir::Etc::SourceParts="$dir/sources.list.d"
    -o Dir::State::Lists="$dir/lists")
}

# fetched URI SUITE ORIGIN [CODENAME]: apt's lists hold that repository's
# indexes and a release file naming ORIGIN and CODENAME (by default the
# suite), as after "apt-get update".
fetched() {
  local uri="$1" suite="$2" origin="$3" codename="${4:-$2}" u s file found=""
  while read -r u s file; do
    [ "$u" = "$uri" ] && [ "$s" = "$suite" ] || continue
    : >"$file"
    printf 'Origin: %s\nSuite: %s\nCodename: %s\n' "$origin" "$suite" "$codename" \
      >"${file%%_dists_*}_dists_${suite}_InRelease"
    found=1
  done < <(apt-get "${apt_opts[@]}" indextargets --no-release-info \
    --format '$(REPO_URI) $(RELEASE) $(FILENAME)')
  if [ -z "$found" ]; then
    echo "FAIL: apt has no index of $uri $suite to mark as fetched"
    failed=$((failed + 1))
  fi
}

# expect NAME EXPECTED_OUTPUT: backports_sources prints that and succeeds.
expect() {
  local out status=0
  out="$(backports_sources bookworm "${apt_opts[@]}" 2>"$tmp/err")" || status=$?
  if [ "$status" -eq 0 ] && [ "$out" = "$2" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL %s: status %s, printed:\n%s\nexpected:\n%s\nstandard error:\n%s\n' \
      "$1" "$status" "$out" "$2" "$(cat "$tmp/err")"
  fi
}

# expect_none NAME: backports_sources fails, prints nothing and says why,
# naming the sources apt was given.
expect_none() {
  local out status=0
  out="$(backports_sources bookworm "${apt_opts[@]}" 2>"$tmp/err")" || status=$?
  if [ "$status" -ne 0 ] && [ -z "$out" ] &&
    grep -qF "no Debian archive in apt's sources ($dir/sources.list, $dir/sources.list.d/)" \
      "$tmp/err"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL %s: status %s, printed:\n%s\nstandard error:\n%s\n' \
      "$1" "$status" "$out" "$(cat "$tmp/err")"
  fi
}

stanza() { # URIs: what a good result holds besides them
  printf 'Types: deb\nURIs: %s\nSuites: bookworm-backports\nComponents: main\n' "$1"
  echo "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
}

# The one-line form: Debian through a caching proxy, beside entries that are
# not the archive of this release.
setup one-line
cat >"$dir/sources.list" <<'EOF'
# Debian through the site's caching proxy
deb [arch=amd64,i386 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://apt-proxy.example:3142/deb.debian.org/debian bookworm main contrib
deb http://apt-proxy.example:3142/deb.debian.org/debian bookworm-updates main
deb-src http://sources-only.example/debian bookworm main
deb http://security.debian.org/debian-security bookworm-security main
deb http://old.example/debian bullseye main
deb cdrom:[Debian GNU/Linux 12.5.0 _Bookworm_ - Official amd64 DVD Binary-1]/ bookworm main
# Third parties: one without main, one whose release names its own origin
deb https://download.docker.example/linux/debian bookworm stable
deb [signed-by=/usr/share/keyrings/php.gpg] https://php.example/debian bookworm main
EOF
fetched http://apt-proxy.example:3142/deb.debian.org/debian/ bookworm Debian
fetched https://php.example/debian/ bookworm "PHP for Debian"
expect "one-line form through a proxy" "$(stanza http://apt-proxy.example:3142/deb.debian.org/debian/)"

# The deb822 form, no sources.list: a mirror and a mirror list in a file of
# several stanzas, a disabled stanza, security, a third party, and a
# one-line file beside them.
setup deb822
cat >"$dir/sources.list.d/debian.sources" <<'EOF'
# The site's mirrors
Types: deb deb-src
URIs: https://mirror.example.org/debian/ mirror+file:/etc/apt/mirrors/debian.list
Suites: bookworm bookworm-updates
Components: main contrib non-free-firmware
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

# Off while it is being moved
Enabled: no
Types: deb
URIs: http://disabled.example/debian
Suites: bookworm
Components: main

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
cat >"$dir/sources.list.d/node.sources" <<'EOF'
Types: deb
URIs: https://node.example/node_20.x
Suites: nodistro
Components: main
EOF
echo "deb http://second-mirror.example/debian bookworm-updates main" \
  >"$dir/sources.list.d/second.list"
expect "deb822 form: mirrors, a disabled stanza" \
  "$(stanza "https://mirror.example.org/debian/ mirror+file:/etc/apt/mirrors/debian.list/ http://second-mirror.example/debian/")"

# Suites written as aliases: before "apt-get update" the alias counts; after
# it the release file's codename decides, so an alias that now names another
# release does not.
setup aliases
cat >"$dir/sources.list" <<'EOF'
deb http://deb.debian.org/debian stable main
deb http://deb.debian.org/debian stable-updates main
deb http://mirror-two.example/debian stable main
deb http://mirror-three.example/debian oldstable main
deb http://security.debian.org/debian-security stable-security main
EOF
fetched http://mirror-two.example/debian/ stable Debian trixie
fetched http://mirror-three.example/debian/ oldstable Debian bookworm
expect "aliases: unfetched, or a release file naming this release" \
  "$(stanza "http://deb.debian.org/debian/ http://mirror-three.example/debian/")"

setup aliases-deb822
cat >"$dir/sources.list.d/debian.sources" <<'EOF'
Types: deb
URIs: http://deb.debian.org/debian
Suites: stable stable-updates
Components: main
EOF
fetched http://deb.debian.org/debian/ stable-updates Debian bookworm-updates
expect "aliases in the deb822 form" "$(stanza http://deb.debian.org/debian/)"

# Nothing of the Debian archive: security, third parties, a disabled stanza,
# sources only.
setup none
cat >"$dir/sources.list" <<'EOF'
deb http://security.debian.org/debian-security bookworm-security main
deb-src http://deb.debian.org/debian bookworm main
deb https://php.example/debian bookworm main
EOF
cat >"$dir/sources.list.d/debian.sources" <<'EOF'
Types: deb
URIs: https://node.example/node_20.x
Suites: nodistro
Components: main

Enabled: no
Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
EOF
fetched https://php.example/debian/ bookworm "PHP for Debian"
expect_none "no Debian archive"

setup empty
expect_none "no sources at all"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
