function EC = law_eltconst(name)
  % Element constants of the law tests: 'hexa8' (2x2x2 Gauss points on the unit cube),
  % 'tetra10' (the four-point second-degree rule on the unit tetrahedron) and 'quad4' (a surface
  % in space, 2x2 Gauss points on the unit square, with bas and J for NDN mode 23). Shape
  % tables are Nw-by-Nnode; NDN and jdet are sized for the element's NDN mode.
  switch name
    case 'hexa8'
      EC = eltconst_solid('hexa8', 1, 0.25, 1);
      EC = rmfield(EC, {'MatrixIntegrationRule', 'VectMap'});
    case 'tetra10'
      a = (5 + 3 * sqrt(5)) / 20; b = (5 - sqrt(5)) / 20;
      L = [a b b b; b a b b; b b a b; b b b a];  % barycentric coordinates of corners 1..4
      X = L(:, 2:4);
      edges = [1 2; 2 3; 3 1; 1 4; 2 4; 3 4];
      dL = [-1 -1 -1; 1 0 0; 0 1 0; 0 0 1];      % dL_k / d(r, s, t)
      Nw = 4; Nnode = 10;
      N = zeros(Nw, Nnode); D = zeros(Nw, Nnode, 3);
      for k = 1:4
        N(:, k) = L(:, k) .* (2 * L(:, k) - 1);
        for d = 1:3
          D(:, k, d) = (4 * L(:, k) - 1) * dL(k, d);
        end
      end
      for e = 1:6
        i = edges(e, 1); j = edges(e, 2);
        N(:, 4 + e) = 4 * L(:, i) .* L(:, j);
        for d = 1:3
          D(:, 4 + e, d) = 4 * (dL(i, d) * L(:, j) + L(:, i) * dL(j, d));
        end
      end
      EC = struct('N', N, 'Nr', D(:, :, 1), 'Ns', D(:, :, 2), 'Nt', D(:, :, 3), ...
                  'w', [X repmat(1 / 24, Nw, 1)], 'NDN', zeros(Nnode, 4 * Nw), ...
                  'jdet', zeros(Nw, 1));
    case 'quad4'
      g = [(1 - 1 / sqrt(3)) / 2, (1 + 1 / sqrt(3)) / 2];
      [r, s] = ndgrid(g, g);
      r = r(:); s = s(:);
      N = [(1 - r) .* (1 - s), r .* (1 - s), r .* s, (1 - r) .* s];
      Nr = [-(1 - s), 1 - s, s, -s];
      Ns = [-(1 - r), -r, r, 1 - r];
      EC = struct('N', N, 'Nr', Nr, 'Ns', Ns, 'w', [r s zeros(4, 1) repmat(1 / 4, 4, 1)], ...
                  'NDN', zeros(4, 12), 'jdet', zeros(4, 1), 'bas', zeros(9, 4), 'J', zeros(4, 4));
    otherwise
      error('law_eltconst: unknown element %s', name);
  end
end
