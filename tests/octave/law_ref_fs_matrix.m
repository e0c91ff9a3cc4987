function [K, g] = law_ref_fs_matrix(EC, X, u, kind)
  % The fluid-structure terms of one surface element (4 DOFs per node, node-major u: three
  % displacements then the pressure), from their definitions. Kind 5: the follower-pressure
  % forces g = sum P nu N_n w with nu = x_r x x_s on the deformed surface (g node-major, 3 per
  % node) and K their derivative with respect to the displacements; other kinds: the coupling
  % between displacements and pressure through the unit normal times jdet, that is x_r x x_s
  % of the undeformed surface. K is field-major, 4 Nnode square.
  Nnode = rows(X); Nw = rows(EC.w); w = EC.w(:, 4);
  K = zeros(4 * Nnode); g = zeros(3 * Nnode, 1);
  U = reshape(u, 4, Nnode).';                 % U(n, :) = [ux uy uz p]
  x = X + U(:, 1:3);
  for ip = 1:Nw
    N = EC.N(ip, :); Nr = EC.Nr(ip, :); Ns = EC.Ns(ip, :);
    if kind == 5
      P = N * U(:, 4);
      ar = Nr * x; as = Ns * x; nu = cross(ar, as);
      for n = 1:Nnode
        g(3 * (n - 1) + (1:3)) += P * N(n) * w(ip) * nu.';
        for m = 1:Nnode
          for d = 1:3
            e = (1:3) == d;
            dnu = Nr(m) * cross(e, as) + Ns(m) * cross(ar, e);
            K((0:2) * Nnode + n, (d - 1) * Nnode + m) += P * N(n) * w(ip) * dnu.';
          end
        end
      end
    elseif kind == 1 || kind == 2
      normal = cross(Nr * X, Ns * X);         % e3 jdet
      for c = 1:3
        blk = -normal(c) * w(ip) * (N.' * N);  % (i, j) for displacement c of i, pressure of j
        if kind == 1
          K((c - 1) * Nnode + (1:Nnode), 3 * Nnode + (1:Nnode)) += blk;
        else
          K(3 * Nnode + (1:Nnode), (c - 1) * Nnode + (1:Nnode)) -= blk.';
        end
      end
    end
  end
end
