#!/bin/sh
# Runs pg_return for N rounds: it must exit 0 and end with the return line.
out=$("$1" "$2") || exit 1
printf '%s\n' "$out" | tail -n 1 | grep -Eqx "return=0\.[0-9]{6} stderr=0\.[0-9]{6} rounds=$2"
