function map = packed_map(n)
  % PACKED_MAP  Position map of a packed upper triangle for velmat('asmsparse', ...): the n-by-n
  % int32 array whose entry (r, c) is the 1-based place of entry (min(r, c), max(r, c)) in the
  % n(n+1)/2 values that the element calls return. Ke(map) is the full element matrix.
  [r, c] = ndgrid(1:n);
  lo = min(r, c);
  hi = max(r, c);
  map = int32(lo + hi .* (hi - 1) / 2);
end
