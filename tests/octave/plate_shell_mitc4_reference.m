function out = plate_shell_mitc4_reference(what, X, V3, varargin)
  % The four-node shell written afresh, for comparison with velmat's "mitc4": the displacement
  % field of the degenerated shell differentiated along (r, s, zeta) DOF by DOF, covariant
  % strains with the transverse shear tied to the edge midpoints (switch 10: at the point), the
  % plane-stress law from the contravariant metric tensor, 2 x 2 x 2 Gauss points.
  % X is 4 x 3, V3 4 x 3 (one director per row). DOFs node by node.
  %   K = plate_shell_mitc4_reference('stiffness', X, V3, elastic, [switch selector mode])
  %   F = plate_shell_mitc4_reference('load', X, V3, densities (4 x 5), [switch selector mode])
  %   [V1; V2] = plate_shell_mitc4_reference('frames', X, V3, selector)   8 x 3
  switch what
    case 'frames'
      [V1, V2] = frames(V3, varargin{1});
      out = [V1; V2];
    case 'stiffness'
      [elastic, param] = varargin{:};
      [V1, V2] = frames(V3, param(2));
      K = five_dof_stiffness(X, V3, V1, V2, elastic, param(1));
      out = six_dof_form(K, X, V3, V1, V2, elastic, param(3));
    case 'load'
      [q, param] = varargin{:};
      [V1, V2] = frames(V3, param(2));
      F = zeros(20, 1);
      g = 1 / sqrt(3);
      for p = [-g -g; g -g; g g; -g g].'
        [N, dN] = shapes(p(1), p(2));
        dA = norm(cross(dN(:, 1).' * X, dN(:, 2).' * X));
        F = F + reshape((N * (N.' * q)).', [], 1) * dA;
      end
      if param(3) == 5
        out = F;
      else
        out = zeros(24, 1);
        for k = 1:4
          out(6 * k - 5:6 * k - 3) = F(5 * k - 4:5 * k - 2);
          out(6 * k - 2:6 * k) = F(5 * k - 1) * V1(k, :) + F(5 * k) * V2(k, :);
        end
      end
  end
end

function [N, dN] = shapes(r, s)
  rk = [-1 1 1 -1].';
  sk = [-1 -1 1 1].';
  N = (1 + rk * r) .* (1 + sk * s) / 4;
  dN = [rk .* (1 + sk * s), sk .* (1 + rk * r)] / 4;
end

function [V1, V2] = frames(V3, selector)
  axes = eye(3);
  start = 1 + (selector == -2) + 2 * (selector == -3);
  V1 = zeros(4, 3);
  V2 = zeros(4, 3);
  for k = 1:4
    e = start;
    v = cross(V3(k, :), axes(e, :));
    while norm(v) <= 0.001
      e = mod(e, 3) + 1;
      v = cross(V3(k, :), axes(e, :));
    end
    V1(k, :) = v / norm(v);
    v = cross(V3(k, :), V1(k, :));
    V2(k, :) = v / norm(v);
  end
end

% dU/dr, dU/ds, dU/dzeta (3 x 20 each) at (r, s, zeta).
function [Ur, Us, Uz] = field_derivatives(r, s, z, h, V1, V2)
  [N, dN] = shapes(r, s);
  Ur = zeros(3, 20);
  Us = zeros(3, 20);
  Uz = zeros(3, 20);
  for k = 1:4
    t = 5 * k - 4:5 * k - 2;
    W = h(k) / 2 * [V1(k, :).', V2(k, :).'];
    Ur(:, t) = dN(k, 1) * eye(3);
    Us(:, t) = dN(k, 2) * eye(3);
    Ur(:, 5 * k - 1:5 * k) = z * dN(k, 1) * W;
    Us(:, 5 * k - 1:5 * k) = z * dN(k, 2) * W;
    Uz(:, 5 * k - 1:5 * k) = N(k) * W;
  end
end

% Base vectors g_r, g_s, g_zeta (columns) of X(r, s, zeta) = sum N X + zeta sum N h/2 V3.
function G = base_vectors(X, V3, h, r, s, z)
  [N, dN] = shapes(r, s);
  D = (h(:) / 2) .* V3;
  G = [(dN(:, 1).' * (X + z * D)).', (dN(:, 2).' * (X + z * D)).', (N.' * D).'];
end

% Transverse strain rows (2 x 20) at the mid-surface point (r, s).
function S = shear_rows(X, V3, h, V1, V2, r, s)
  G = base_vectors(X, V3, h, r, s, 0);
  [Ur, Us, Uz] = field_derivatives(r, s, 0, h, V1, V2);
  S = [G(:, 1).' * Uz + G(:, 3).' * Ur; G(:, 2).' * Uz + G(:, 3).' * Us];
end

function K = five_dof_stiffness(X, V3, V1, V2, elastic, formulation)
  E = elastic(1);
  nu = elastic(2);
  h = elastic(3:6);
  Gm = E / (2 * (1 + nu));
  lambda = 2 * nu / (1 - nu);
  g = 1 / sqrt(3);
  K = zeros(20);
  for p = [-g -g; g -g; g g; -g g].'
    r = p(1);
    s = p(2);
    N = shapes(r, s);
    hp = N.' * h(:);
    t2 = N.' * (h(:) .^ 2 / 4);
    if formulation == 10
      S = shear_rows(X, V3, h, V1, V2, r, s);
    else
      A = shear_rows(X, V3, h, V1, V2, 0, -1);
      B = shear_rows(X, V3, h, V1, V2, 0, 1);
      C = shear_rows(X, V3, h, V1, V2, -1, 0);
      D = shear_rows(X, V3, h, V1, V2, 1, 0);
      S = [(1 - s) / 2 * A(1, :) + (1 + s) / 2 * B(1, :); ...
           (1 - r) / 2 * C(2, :) + (1 + r) / 2 * D(2, :)];
    end
    for z = [-g g]
      G = base_vectors(X, V3, h, r, s, z);
      [Ur, Us] = field_derivatives(r, s, z, h, V1, V2);
      Bm = [G(:, 1).' * Ur; G(:, 2).' * Us; G(:, 1).' * Us + G(:, 2).' * Ur];
      gco = G(:, 1:2).' * G(:, 1:2);
      gcon = zeros(3);
      gcon(1:2, 1:2) = inv(gco);
      gcon(3, 3) = 4 / hp ^ 2;
      % C^{ijkl} = G (g^ik g^jl + g^il g^jk) + G lambda g^ij g^kl over the pairs 11, 22, 12,
      % 13, 23 (the normal strain across the thickness left out)
      pairs = [1 1; 2 2; 1 2; 1 3; 2 3];
      C = zeros(5);
      for a = 1:5
        for b = 1:5
          i = pairs(a, 1); j = pairs(a, 2); k = pairs(b, 1); l = pairs(b, 2);
          C(a, b) = Gm * (gcon(i, k) * gcon(j, l) + gcon(i, l) * gcon(j, k)) ...
                    + (a <= 3 && b <= 3) * Gm * lambda * gcon(i, j) * gcon(k, l);
        end
      end
      Bfull = [Bm; S];
      K = K + sqrt(det(gco) * t2) * Bfull.' * C * Bfull;
    end
  end
end

function out = six_dof_form(K, X, V3, V1, V2, elastic, mode)
  if mode == 5
    out = K;
    return;
  end
  E = elastic(1);
  h = elastic(3:6);
  if mode ~= 7
    T = zeros(20, 24);
    for k = 1:4
      T(5 * k - 4:5 * k - 2, 6 * k - 5:6 * k - 3) = eye(3);
      T(5 * k - 1:5 * k, 6 * k - 2:6 * k) = [V1(k, :); V2(k, :)];
    end
    out = T.' * K * T;
    for k = 1:4
      i = 6 * k - 2:6 * k;
      out(i, i) = out(i, i) + 1e5 * E * V3(k, :).' * V3(k, :);
    end
    return;
  end
  keep = reshape((1:5).' + 6 * (0:3), [], 1);
  out = zeros(24);
  out(keep, keep) = K;
  x = X(:, 1);
  y = X(:, 2);
  area = polyarea(x, y);
  % the rotation of the straight edge i -> j under in-plane nodal displacements
  edge_rotation = @(i, j, u) ((x(j) - x(i)) * (u(6 * j - 4) - u(6 * i - 4)) ...
                   - (y(j) - y(i)) * (u(6 * j - 5) - u(6 * i - 5))) ...
                   / ((x(j) - x(i)) ^ 2 + (y(j) - y(i)) ^ 2);
  edges = {[1 2; 1 4], [1 2; 2 3], [2 3; 3 4], [3 4; 1 4]};
  I = eye(24);
  for n = 1:4
    rn = zeros(1, 24);
    for q = 1:24
      e = edges{n};
      rn(q) = (edge_rotation(e(1, 1), e(1, 2), I(:, q)) ...
               + edge_rotation(e(2, 1), e(2, 2), I(:, q))) / 2 - I(6 * n, q);
    end
    out = out + 100 * E * area * h(n) * (rn.' * rn);
  end
end
