#!/usr/bin/env bash
# Plots the first bounce impulse against the stroke offset from two sweeps
# (docs/bounce/sweep.sh), before and after a change. Needs gnuplot (Debian's
# gnuplot-nox).
# Usage: docs/bounce/plot.sh before.dat after.dat out.png
set -euo pipefail
gnuplot <<PLOT
set terminal pngcairo size 1000,560 font "DejaVu Sans,12"
set output "$3"
set title "Level 1: first bounce impulse as the hint stroke's end moves along x"
set xlabel "end of the stroke moved by (world units)"
set ylabel "first impulse (2 x sag + 2)"
set yrange [0:6]
set grid
set key bottom right
plot "$1" using 1:2 with linespoints pt 7 ps 0.6 lc rgb "#d0483a" title "before", \
     "$2" using 1:2 with linespoints pt 7 ps 0.6 lc rgb "#2f7fc1" title "after"
PLOT
