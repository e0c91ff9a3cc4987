function [EC, props] = eltconst_plane(E, nu, rho)
  % Element constants of the 4-node bilinear quadrilateral on [-1, 1]^2 with 2x2 Gauss points
  % (r fastest), with the work arrays of NDN mode 2: NDN (4-by-12), jdet (4-by-1); and the rule
  % tables of plane-stress elasticity (cell 1) and of the consistent mass (cell 2) with
  % props = [rho; E/(1-nu^2); nu E/(1-nu^2); E/(2(1+nu))] (defaults E = 200, nu = 0.3, rho = 1).
  if nargin < 3
    E = 200; nu = 0.3; rho = 1;
  end
  g = [-1 1] / sqrt(3);
  [r, s] = ndgrid(g, g);
  r = r(:); s = s(:);
  c = [-1 -1; 1 -1; 1 1; -1 1];
  N = (1 + r * c(:, 1)') .* (1 + s * c(:, 2)') / 4;
  Nr = (c(:, 1)' .* (1 + s * c(:, 2)')) / 4;
  Ns = ((1 + r * c(:, 1)') .* c(:, 2)') / 4;
  EC = struct('N', N, 'Nr', Nr, 'Ns', Ns, 'w', [r s zeros(4, 1) ones(4, 1)], ...
              'NDN', zeros(4, 12), 'jdet', zeros(4, 1));
  props = [rho; E / (1 - nu^2); nu * E / (1 - nu^2); E / (2 * (1 + nu))];
  % K(a 4 + i, c 4 + j) = sum over b, d of dN_i/dx_b D(V(a,b), V(c,d)) dN_j/dx_d, strains
  % (xx, yy, xy) with V = [1 3; 3 2]; coefficient 1 on the diagonal of the normal block, 2 off
  % it, 3 for the shear.
  V = [1 3; 3 2];
  R = zeros(0, 8);
  for a = 0:1
    for b = 0:1
      for cc = 0:1
        for d = 0:1
          p = V(a + 1, b + 1); q = V(cc + 1, d + 1);
          if p <= 2 && q <= 2
            k = 1 + (p ~= q);
          elseif p == q
            k = 3;
          else
            continue
          end
          R(end + 1, :) = [a * 4, cc * 4, (1 + b) * 4, (1 + d) * 4, k, 0, 4, 0];
        end
      end
    end
  end
  EC.MatrixIntegrationRule = {int32(R), int32([0 0 0 0 0 0 4 0; 4 4 0 0 0 0 4 0])};
end
