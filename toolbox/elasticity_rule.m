function R = elasticity_rule(Nnode, Nw, V)
  % ELASTICITY_RULE  Rule table (a MatrixIntegrationRule cell) of isotropic elasticity for the
  % integration engine: K(a Nnode + i, c Nnode + j) = sum over b, d of
  % dN_i/dx_b D(V(a,b), V(c,d)) dN_j/dx_d, V the 1-based Voigt index of each tensor position
  % (normal strains first). The coefficients are props entries 1 (the
  % diagonal of the normal block), 2 (off its diagonal) and 3 (the shear modulus), 0-based.
  dims = size(V, 1);
  R = zeros(0, 8);
  for a = 0:dims - 1
    for b = 0:dims - 1
      for c = 0:dims - 1
        for d = 0:dims - 1
          p = V(a + 1, b + 1);
          q = V(c + 1, d + 1);
          if p <= dims && q <= dims
            k = 1 + (p ~= q);
          elseif p == q
            k = 3;
          else
            continue
          end
          R(end + 1, :) = [a * Nnode, c * Nnode, (1 + b) * Nw, (1 + d) * Nw, k, 0, Nw, 0];
        end
      end
    end
  end
  R = int32(R);
end
