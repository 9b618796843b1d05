#!/bin/sh
# The map on screens wider than 4:3 shows about as much of its course as 4:3 does, and 2560x1080 and 3840x1080 at
# least what 16:9 shows: its pins keep their size beside the top bar's, and its art reaches both sides of the screen.
# A pin counts as shown when it stands whole on the screen, below its top and above the footer.
#   wide.sh PELMO_DRIVE
set -eu
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for size in 1024x768 1365x768 2560x1080 3840x1080; do
    printf 'reach 12\nwait 3\nclose-dialogs\nwait 2\ntree\n' | "$drive" --no-gpu --size "$size" >"$work/$size" \
        2>"$work/$size.err" || { echo "$size: $(grep -v '^ ' "$work/$size.err" | tail -3)"; exit 1; }
done

# SIZE FILE: "SIZE WIDTH_OF_THE_MAP PIN_HEIGHT BAR_HEIGHT HOLE..." for the map's holes that show whole.
shown() {
    awk -v size="$1" '
        function box(line, out,   b) { b = line; sub(/.* at /, "", b); gsub(/[^0-9-]+/, " ", b); return split(b, out, " ") }
        BEGIN { split(size, wh, "x"); width = wh[1] }
        /^  map / { box($0, m); mapWidth = m[3] }
        /^  footer / { box($0, f); footerTop = f[2] }
        /^  topBar / { box($0, t); barHeight = t[4] }
        /^    hole[0-9]+ / {
            n++; name[n] = $1; box($0, b); x[n] = b[1]; y[n] = b[2]; w[n] = b[3]; h[n] = b[4]
            if (h[n] > full) full = h[n]
        }
        END {
            line = size " " mapWidth " " full " " barHeight
            for (i = 1; i <= n; i++)
                if (h[i] == full && y[i] > 0 && x[i] >= 0 && x[i] + w[i] <= width && y[i] + h[i] <= footerTop)
                    line = line " " name[i]
            print line
        }' "$2"
}
for size in 1024x768 1365x768 2560x1080 3840x1080; do shown "$size" "$work/$size"; done >"$work/shown"

awk '
    { size[NR] = $1; mapWidth[NR] = $2; pin[NR] = $3; bar[NR] = $4; count[NR] = NF - 4
      for (i = 5; i <= NF; i++) has[NR, $i] = 1; holes[NR] = $0 }
    END {
        if (count[2] < count[1] - 1) { printf "16:9 shows %d whole pins, 4:3 %d\n", count[2], count[1]; bad = 1 }
        for (r = 1; r <= NR; r++) {
            split(size[r], wh, "x")
            if (mapWidth[r] < wh[1] - 1) { printf "%s: the map is %d wide\n", size[r], mapWidth[r]; bad = 1 }
            if (r < 3) continue
            ratio = pin[r] / bar[r]; wanted = pin[2] / bar[2]
            if (ratio > wanted * 1.03 || ratio < wanted / 1.03) {
                printf "%s: a pin %.2f times the top bar'"'"'s height, %.2f at 16:9\n", size[r], ratio, wanted; bad = 1
            }
            split(holes[2], seen, " ")
            for (i = 5; i in seen; i++) if (!has[r, seen[i]]) { printf "%s: no %s, which 16:9 shows\n", size[r], seen[i]; bad = 1 }
        }
        if (bad) for (r = 1; r <= NR; r++) print holes[r]
        exit bad
    }' "$work/shown"
