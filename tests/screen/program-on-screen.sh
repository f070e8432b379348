#!/usr/bin/env bash
# Starts the desktop program on the sample project under a virtual X server,
# as a new user would: a fresh configuration folder and a working folder of
# its own. Within 60 s the window "verudu软件 - office-building.prj" must
# exist; the screen is then saved (xwd, then netpbm) as OUT.png and must not
# be one colour, and the menu-bar strip must differ from the client area.
# The program is ended by its PID.
#   usage: program-on-screen.sh VELKORY PROJECT OUT.png
# Skipped (exit 77) only where xvfb-run is not installed.
set -u
velkory=$(realpath "$1"); project=$(realpath "$2"); out=$(realpath -m "$3")
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed: skipped (scripts/install-deps.sh installs it)"
  exit 77
fi
for t in xwininfo xprop xwd xwdtopnm pnmtopng python3; do
  command -v "$t" >/dev/null || { echo "$t is missing (scripts/install-deps.sh installs it)"; exit 1; }
done
mkdir -p "$(dirname "$out")"
rm -f "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/run"

cat > "$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -u
velkory=$1; project=$2; out=$3; work=$4
title="verudu软件 - office-building.prj"
cd "$work/run"
XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb "$velkory" "$project" >"$work/program.log" 2>&1 &
pid=$!
found=""
for i in $(seq 120); do
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || { echo "the program ended before its window appeared"; cat "$work/program.log"; exit 1; }
  for id in $(xwininfo -root -tree 2>/dev/null | grep -F "office-building.prj" | awk '{print $1}'); do
    if LC_ALL=C.UTF-8 xprop -id "$id" _NET_WM_NAME 2>/dev/null | grep -qF "\"$title\""; then found=$id; break; fi
  done
  [ -n "$found" ] && break
done
if [ -z "$found" ]; then
  echo "no window titled '$title' within 60 s"; xwininfo -root -tree | grep -i verudu
  kill "$pid"; wait "$pid" 2>/dev/null; exit 1
fi
# A loaded machine may take a while to paint: the screen is taken again
# until it shows the menu bar apart from the client area, for up to 30 s.
ok=1
for i in $(seq 15); do
  sleep 2
  xwd -root -silent | xwdtopnm 2>/dev/null > "$work/screen.ppm"
  if python3 "$work/check.py" "$work/screen.ppm"; then ok=0; break; fi
done
kill "$pid"; wait "$pid" 2>/dev/null
pnmtopng < "$work/screen.ppm" > "$out"
exit $ok
INNER
chmod +x "$work/inner.sh"

# The picture: not one colour, and the menu bar (the top strip) unlike the
# middle of the client area.
cat > "$work/check.py" <<'CHECK'
import sys
data = open(sys.argv[1], 'rb').read()
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace():
        pos += 1
    if data[pos:pos + 1] == b'#':
        pos = data.index(b'\n', pos)
        continue
    end = pos
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[pos:end])
    pos = end
pos += 1
assert fields[0] == b'P6' and fields[3] == b'255', fields
width, height = int(fields[1]), int(fields[2])
pixels = data[pos:pos + width * height * 3]
def strip(top, bottom):
    return {pixels[(y * width + x) * 3:(y * width + x) * 3 + 3] for y in range(top, bottom) for x in range(0, width, 2)}
everything = strip(0, height)
if len(everything) < 2:
    sys.exit('the screen is one colour')
menu = strip(2, 18)
client = strip(height // 2 - 10, height // 2 + 10)
if menu == client:
    sys.exit('the menu bar looks like the client area')
print(f'{width}x{height}: {len(everything)} colours, menu bar {len(menu)}, client area {len(client)}')
CHECK
xvfb-run -a -n $((200 + $$ % 700)) -s "-screen 0 1280x900x24" "$work/inner.sh" "$velkory" "$project" "$out" "$work" || exit 1

echo "saved $out"
