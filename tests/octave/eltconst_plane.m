function EC = eltconst_plane()
  % Element constants of the 4-node bilinear quadrilateral on [-1, 1]^2 with 2x2 Gauss points
  % (r fastest), with the work arrays of NDN mode 2: NDN (4-by-12), jdet (4-by-1).
  g = [-1 1] / sqrt(3);
  [r, s] = ndgrid(g, g);
  r = r(:); s = s(:);
  c = [-1 -1; 1 -1; 1 1; -1 1];
  N = (1 + r * c(:, 1)') .* (1 + s * c(:, 2)') / 4;
  Nr = (c(:, 1)' .* (1 + s * c(:, 2)')) / 4;
  Ns = ((1 + r * c(:, 1)') .* c(:, 2)') / 4;
  EC = struct('N', N, 'Nr', Nr, 'Ns', Ns, 'w', [r s zeros(4, 1) ones(4, 1)], ...
              'NDN', zeros(4, 12), 'jdet', zeros(4, 1));
end
