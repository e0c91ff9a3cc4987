function out = planar_reference(what, name, problem, X, opt)
  % An independent evaluation of one plane, axisymmetric or Fourier element, written from
  % the element formulas (shape functions, rules, measures) and not from the module: `what`
  % is 'K' (stiffness), 'M' (mass), 'F' (load vector) or 'S' (stresses), returned as full
  % matrices or vectors. opt: law, elastic (props from c+2), alpha (props c+8:c+10), rho,
  % input6, input7, flags (load flags from point entry 8); for q9a `law` is the harmonic.
  if strcmp(name, 'q9a')
    out = fourier9(what, X, opt);
  elseif problem == 3
    out = axisymmetric(what, name, X, opt);
  elseif strcmp(name, 'q5p')
    out = plane5(what, X, opt);
  else
    out = plane(what, name, X, opt);
  end
end

% ---------------------------------------------------------------- shapes and rules

function [N, dN] = shape(name, r, s)
  % Shape functions and their reference derivatives (rows d/dr, d/ds) by complex step,
  % exact to rounding for these polynomials.
  h = 1e-30;
  N = real(shape_values(name, r, s));
  dN = [imag(shape_values(name, r + 1i * h, s)); imag(shape_values(name, r, s + 1i * h))] / h;
end

function N = shape_values(name, r, s)
  switch name
    case 't3p'
      N = [1 - r - s, r, s];
    case 't6p'
      L = [1 - r - s, r, s];
      N = [L .* (2 * L - 1), 4 * L(1) * L(2), 4 * L(2) * L(3), 4 * L(3) * L(1)];
    case 'q4p'
      N = [(1 - r) * (1 - s), r * (1 - s), r * s, (1 - r) * s];
    case 'q8p'
      x = 2 * r - 1; y = 2 * s - 1;
      xc = [-1 1 1 -1]; yc = [-1 -1 1 1];
      N = zeros(1, 8) * r;
      for k = 1:4
        N(k) = (1 + x * xc(k)) * (1 + y * yc(k)) * (x * xc(k) + y * yc(k) - 1) / 4;
      end
      N(5) = (1 - x ^ 2) * (1 - y) / 2;
      N(6) = (1 + x) * (1 - y ^ 2) / 2;
      N(7) = (1 - x ^ 2) * (1 + y) / 2;
      N(8) = (1 - x) * (1 - y ^ 2) / 2;
    case 'q9a'
      l = @(t) [t * (t - 1) / 2, 1 - t ^ 2, t * (t + 1) / 2]; % at -1, 0, 1
      at = [1 1; 3 1; 3 3; 1 3; 2 1; 3 2; 2 3; 1 2; 2 2];
      a = l(r); b = l(s);
      N = a(at(:, 1)) .* b(at(:, 2));
  end
end

function [P, w] = gauss01(m)
  % m-point Gauss-Legendre on [0,1] (abscissae and weights from their closed forms)
  if m == 2
    P = (1 + [-1 1] / sqrt(3)) / 2; w = [1 1] / 2;
  else
    P = (1 + [-1 0 1] * sqrt(3 / 5)) / 2; w = [5 8 5] / 18;
  end
end

function [P, w] = area_rule(name)
  % points (rows r, s) and weights of the element's area rule
  switch name
    case 't3p'
      P = [1 1] / 3; w = 0.5;
    case 't6p'
      a = (6 - sqrt(15)) / 21; b = (6 + sqrt(15)) / 21;
      L = [1 - 2 * a, a, a; a, 1 - 2 * a, a; a, a, 1 - 2 * a; ...
           b, b, 1 - 2 * b; 1 - 2 * b, b, b; b, 1 - 2 * b, b; 1 / 3, 1 / 3, 1 / 3];
      P = L(:, 2:3);
      w = [0.062969590272413584 * [1 1 1], 0.066197076394253096 * [1 1 1], 0.11249999701976776];
    otherwise
      [g, gw] = gauss01(2 + strcmp(name, 'q8p'));
      [S, R] = ndgrid(g, g); [WS, WR] = ndgrid(gw, gw);
      P = [R(:) S(:)]; w = (WR(:) .* WS(:))';
  end
end

function [P, w] = exact_triangle_rule()
  % collapsed 6x6 Gauss rule on the unit triangle: exact for polynomials of degree <= 10
  [g, gw] = gauss_n(6);
  P = []; w = [];
  for i = 1:6
    for j = 1:6
      P(end + 1, :) = [g(i), g(j) * (1 - g(i))];
      w(end + 1) = gw(i) * gw(j) * (1 - g(i));
    end
  end
end

function [x, w] = gauss_n(m)
  % Golub-Welsch on [0,1]
  k = 1:m - 1; b = k ./ sqrt(4 * k .^ 2 - 1);
  [V, D] = eig(diag(b, 1) + diag(b, -1));
  x = (diag(D)' + 1) / 2; w = V(1, :) .^ 2;
end

function [dNx, detJ, N] = geometry(name, X, r, s)
  [N, dN] = shape(name, r, s);
  J = dN * X;
  detJ = det(J);
  dNx = J \ dN;
end

function [nodes, lists] = edges_of(name)
  switch name
    case 't3p', lists = {[1 2], [2 3], [3 1]};
    case {'q4p', 'q5p'}, lists = {[1 2], [2 3], [3 4], [4 1]};
    case 't6p', lists = {[1 2 4], [2 3 5], [3 1 6]};
    case 'q8p', lists = {[1 2 5], [2 3 6], [3 4 7], [4 1 8]};
  end
  nodes = numel(lists{1});
end

function n = unit_normal(a, b)
  d = b - a; n = [d(2), -d(1)] / norm(d);
end

% ---------------------------------------------------------------- plane elements

function D = plane_D(law, e)
  if law == 1
    d = e(1) / (1 - e(2) ^ 2);
    D = [d, e(2) * d, 0; e(2) * d, d, 0; 0, 0, (1 - e(2)) * d / 2];
  elseif law == 2
    v = e(2); d = e(1) * (1 - v) / ((1 + v) * (1 - 2 * v));
    D = [d, d * v / (1 - v), 0; d * v / (1 - v), d, 0; 0, 0, (1 - 2 * v) * d / (2 * (1 - v))];
  else
    D = [e(1) e(2) e(4); e(2) e(3) e(5); e(4) e(5) e(6)];
  end
end

function B = plane_B(dNx)
  m = columns(dNx); B = zeros(3, 2 * m);
  B(1, 1:2:end) = dNx(1, :); B(2, 2:2:end) = dNx(2, :);
  B(3, 1:2:end) = dNx(2, :); B(3, 2:2:end) = dNx(1, :);
end

function [B, A] = t3_B(X)
  A = ((X(2, 1) - X(1, 1)) * (X(3, 2) - X(1, 2)) - (X(3, 1) - X(1, 1)) * (X(2, 2) - X(1, 2))) / 2;
  j = [2 3 1]; k = [3 1 2];
  b = X(j, 2) - X(k, 2); c = X(k, 1) - X(j, 1);
  B = plane_B([b'; c'] / (2 * A));
end

function a = plane_alpha(v)
  % stored (axx, axy, ayy), used in the strain order (xx, yy, xy)
  a = [v(1); v(3); v(2)];
end

function out = plane(what, name, X, opt)
  m = rows(X); n = 2 * m;
  D = [];
  if what ~= 'M'
    D = plane_D(opt.law, opt.elastic);
  end
  switch [name what]
    case 't3pK'
      [B, A] = t3_B(X); out = A * B' * D * B;
    case 't3pM'
      [~, A] = t3_B(X); out = kron(opt.rho * 2 * A / 24 * (ones(3) + eye(3)), eye(2));
    case 'q4pK'
      out = zeros(n);
      for i = 1:4
        v = corner(i); dof = dofs(v);
        out(dof, dof) += plane('K', 't3p', X(v, :), opt) / 2;
      end
    case 'q4pM'
      out = zeros(n);
      for i = 1:4
        [~, A] = t3_B(X(corner(i), :)); out(2 * i - 1, 2 * i - 1) = opt.rho * A / 2;
        out(2 * i, 2 * i) = opt.rho * A / 2;
      end
    case {'t6pK', 'q8pK'}
      if name(1) == 't'
        P = [0.5 0; 0.5 0.5; 0 0.5]; w = [1 1 1] / 6;
      else
        [P, w] = area_rule('q8p');
      end
      out = zeros(n);
      for k = 1:numel(w)
        [dNx, detJ] = geometry(name, X, P(k, 1), P(k, 2));
        B = plane_B(dNx); out += w(k) * detJ * B' * D * B;
      end
    case {'t6pM', 'q8pM'}
      if name(1) == 't'
        [P, w] = exact_triangle_rule();
      else
        [P, w] = area_rule('q8p');
      end
      out = zeros(m);
      for k = 1:numel(w)
        [~, detJ, N] = geometry(name, X, P(k, 1), P(k, 2));
        out += opt.rho * w(k) * detJ * (N' * N);
      end
      out = kron(out, eye(2));
    case {'t3pF', 'q4pF', 't6pF', 'q8pF'}
      out = plane_load(name, X, opt, D);
    case {'t3pS', 'q4pS', 't6pS', 'q8pS'}
      u = opt.input7(:);
      switch name
        case 't3p'
          B = t3_B(X); T = mean(opt.input6(4:6));
        case 'q4p'
          A2 = (X(3, 1) - X(1, 1)) * (X(4, 2) - X(2, 2)) - (X(4, 1) - X(2, 1)) * (X(3, 2) - X(1, 2));
          nx = X([2 3 4 1], 2) - X([4 1 2 3], 2); ny = X([4 1 2 3], 1) - X([2 3 4 1], 1);
          B = plane_B([nx'; ny'] / A2); T = mean(opt.input6(4:7));
        case 't6p'
          B = plane_B(geometry(name, X, 1 / 3, 1 / 3));
          t = opt.input6(4:9); T = (4 * sum(t(4:6)) - sum(t(1:3))) / 9;
        case 'q8p'
          B = plane_B(geometry(name, X, 0.5, 0.5)); T = 0;
      end
      sigma = D * B * u;
      if ~strcmp(name, 'q8p')
        sigma -= D * plane_alpha(opt.input6(1:3)) * T;
      end
      out = sigma;
  end
end

function v = corner(i)
  v = mod([i - 2, i - 1, i], 4) + 1;
end

function d = dofs(v)
  d = reshape([2 * v(:)' - 1; 2 * v(:)'], [], 1);
end

function F = plane_load(name, X, opt, D)
  m = rows(X); n = 2 * m;
  f = reshape(opt.input7(1:n), 2, m);
  g = opt.input6(:);
  F = zeros(2, m);
  % volume forces
  switch name
    case 't3p'
      [~, A] = t3_B(X); F = A / 3 * f;
    case 'q4p'
      for i = 1:4
        [~, A] = t3_B(X(corner(i), :)); F(:, i) = A / 2 * f(:, i);
      end
    case 't6p'
      % g = quadratic interpolation of f_k det J_k, integrated exactly
      dj = zeros(1, 6);
      nodes = [0 0; 1 0; 0 1; 0.5 0; 0.5 0.5; 0 0.5];
      for k = 1:6
        [~, dj(k)] = geometry(name, X, nodes(k, 1), nodes(k, 2));
      end
      [P, w] = exact_triangle_rule();
      for k = 1:numel(w)
        N = shape('t6p', P(k, 1), P(k, 2));
        F += w(k) * ((f .* dj) * N') * N;
      end
    case 'q8p'
      [P, w] = area_rule('q8p');
      for k = 1:numel(w)
        [~, detJ, N] = geometry(name, X, P(k, 1), P(k, 2));
        F += w(k) * detJ * (f * N') * N;
      end
  end
  % edges
  [en, lists] = edges_of(name);
  ne = numel(lists);
  E1 = 2 * en * ne;
  flags = opt.flags(:);
  for e = 1:ne
    v = lists{e};
    t = reshape(g(2 * en * (e - 1) + (1:2 * en)), 2, en);
    p = g(E1 + en * (e - 1) + (1:en))';
    on = flags(ne + e) ~= 0;
    if en == 2
      L = norm(X(v(2), :) - X(v(1), :)); nrm = unit_normal(X(v(1), :), X(v(2), :))';
      for k = 1:2
        F(:, v(k)) += L / 2 * (t(:, k) - on * p(k) * nrm);
      end
    else
      xs = X(v(1), :); xe = X(v(2), :); xm = X(v(3), :);
      n1 = unit_normal(xs, xm); n2 = unit_normal(xm, xe);
      normals = [n1; n2; (n1 + n2) / 2]';
      len = [norm(4 * xm - 3 * xs - xe), norm(3 * xe + xs - 4 * xm), norm(xe - xs)];
      coef = [1 1 4] / 6;
      for k = 1:3
        F(:, v(k)) += coef(k) * len(k) * (t(:, k) - on * p(k) * normals(:, k));
      end
    end
  end
  F = F(:);
  % thermal
  if any(strcmp(name, {'t3p', 'q4p', 't6p'}))
    s0 = D * plane_alpha(opt.alpha);
    temps = g(E1 + en * ne + 1:end);
    switch name
      case 't3p'
        [B, A] = t3_B(X); F += A * B' * s0 * mean(temps(1:3));
      case 'q4p'
        for i = 1:4
          v = corner(i); [B, A] = t3_B(X(v, :));
          F(dofs(v)) += A / 2 * B' * s0 * temps(i);
        end
      case 't6p'
        [~, A] = t3_B(X(1:3, :));
        Xs = [X(1:3, :); (X([1 2 3], :) + X([2 3 1], :)) / 2];
        P = [0.5 0; 0.5 0.5; 0 0.5];
        for k = 1:3
          B = plane_B(geometry('t6p', Xs, P(k, 1), P(k, 2)));
          F += A / 3 * B' * s0 * temps(k);
        end
    end
  end
end

% ---------------------------------------------------------------- q5p

function [T, X5] = q5_triangles(X)
  c = X(1:4, :);
  t = [c(3, :) - c(1, :); -(c(4, :) - c(2, :))]' \ (c(2, :) - c(1, :))';
  X5 = [c; c(1, :) + t(1) * (c(3, :) - c(1, :))];
  T = {[1 2 5], [2 3 5], [3 4 5], [4 1 5]};
end

function out = plane5(what, X, opt)
  [T, X5] = q5_triangles(X);
  if what ~= 'M' && what ~= 'F' && opt.law ~= 1 && opt.law ~= 2
    error('law');
  end
  law = opt.law;
  switch what
    case {'K', 'M'}
      out = zeros(10);
      for t = 1:4
        d = dofs(T{t}); out(d, d) += plane(what, 't3p', X5(T{t}, :), opt);
      end
    case 'F'
      f = reshape(opt.input7(1:10), 2, 5); g = opt.input6(:);
      F = zeros(2, 5);
      for t = 1:4
        v = T{t}; [~, A] = t3_B(X5(v, :));
        for k = 1:3
          F(:, v(k)) += A / 12 * (f(:, v(k)) + sum(f(:, v), 2));
        end
      end
      lists = {[1 2], [2 3], [3 4], [4 1]};
      for e = 1:4
        v = lists{e};
        tr = mean(reshape(g(4 * (e - 1) + (1:4)), 2, 2), 2);
        p = mean(g(16 + 2 * (e - 1) + (1:2)));
        on = opt.flags(4 + e) ~= 0;
        L = norm(X5(v(2), :) - X5(v(1), :)); nrm = unit_normal(X5(v(1), :), X5(v(2), :))';
        F(:, v) += L / 2 * (tr - on * p * nrm);
      end
      out = F(:);
    case 'S'
      u = opt.input7(:); e = zeros(3, 1); At = 0;
      for t = 1:4
        v = T{t}; [B, A] = t3_B(X5(v, :));
        e += A * B * u(dofs(v)); At += A;
      end
      e /= At;
      E = opt.elastic(1); nu = opt.elastic(2); G = E / (2 * (1 + nu));
      if law == 1
        lp = 2 * G * nu / (1 - 2 * nu);
      else
        lp = 2 * G * nu / (1 - nu);
      end
      tr = e(1) + e(2);
      out = [(lp + G) * tr + 2 * G * (e(1) - tr / 2); G * e(3); (lp + G) * tr + 2 * G * (e(2) - tr / 2)];
  end
end

% ---------------------------------------------------------------- axisymmetric elements

function D = axi_D(law, p)
  if law <= 2
    E = p(1); v = p(2);
    a = E * (1 - v) / ((1 + v) * (1 - 2 * v)); b = E * v / ((1 + v) * (1 - 2 * v));
    d = [a b a b b a 0 0 0 E / (2 * (1 + v))];
  else
    H = p(1) * p(3) - p(2) ^ 2 * p(3) * p(5) - p(1) ^ 2 * p(4) ^ 2 - 2 * p(1) * p(2) * p(4) ^ 2 * p(5) ...
        - p(1) * p(4) ^ 2 * p(5);
    d = [(p(1) - p(2) ^ 2 * p(5)) * p(3) ^ 2 / H, p(1) * p(3) * p(4) * (p(1) + p(2) * p(5)) / H, ...
         p(1) ^ 2 * (p(3) - p(4) ^ 2 * p(5)) / H, (1 + p(2)) * p(1) * p(3) * p(4) * p(5) / H, ...
         p(1) * p(5) * (p(1) * p(4) ^ 2 + p(2) * p(3)) / H, p(1) * p(5) * (p(3) - p(1) * p(4) ^ 2) / H, ...
         0, 0, 0, p(3) / (2 * (1 + p(4)))];
  end
  % packed upper triangle, strains (zz, rr, tt, rz)
  D = zeros(4); k = 0;
  for j = 1:4
    for i = 1:j
      k += 1; D(i, j) = d(k); D(j, i) = d(k);
    end
  end
end

function B = axi_B(dNx, N, r)
  m = columns(N); B = zeros(4, 2 * m);
  B(1, 2:2:end) = dNx(2, :);   % ezz
  B(2, 1:2:end) = dNx(1, :);   % err
  B(3, 1:2:end) = N / r;       % ett
  B(4, 1:2:end) = dNx(2, :); B(4, 2:2:end) = dNx(1, :); % grz
end

function out = axisymmetric(what, name, X, opt)
  m = rows(X); n = 2 * m; twopi = 6.283185307179586;
  D = axi_D(opt.law, opt.elastic);
  [P, w] = area_rule(name);
  switch what
    case 'K'
      out = zeros(n);
      for k = 1:numel(w)
        [dNx, detJ, N] = geometry(name, X, P(k, 1), P(k, 2)); r = N * X(:, 1);
        B = axi_B(dNx, N, r); out += twopi * r * abs(detJ) * w(k) * B' * D * B;
      end
    case 'M'
      out = zeros(m);
      for k = 1:numel(w)
        [~, detJ, N] = geometry(name, X, P(k, 1), P(k, 2)); r = N * X(:, 1);
        out += opt.rho * twopi * r * abs(detJ) * w(k) * (N' * N);
      end
      out = kron(out, eye(2));
    case 'F'
      f = reshape(opt.input7(1:n), 2, m); g = opt.input6(:);
      [en, lists] = edges_of(name); ne = numel(lists); E1 = 2 * en * ne;
      E2 = E1 + en * ne;  % temperatures right after the pressures
      temps = g(E2 + (1:m));
      s0 = D * [opt.alpha(2); opt.alpha(1); opt.alpha(3); 0];
      F = zeros(n, 1);
      for k = 1:numel(w)
        [dNx, detJ, N] = geometry(name, X, P(k, 1), P(k, 2)); r = N * X(:, 1);
        dv = twopi * r * abs(detJ) * w(k);
        F += dv * reshape((f * N') * N, [], 1);
        F += dv * axi_B(dNx, N, r)' * s0 * (N * temps);
      end
      F = reshape(F, 2, m);
      for e = 1:ne
        v = lists{e};
        t = reshape(g(2 * en * (e - 1) + (1:2 * en)), 2, en);
        p = g(E1 + en * (e - 1) + (1:en))';
        if en == 2
          L = norm(X(v(2), :) - X(v(1), :)); nrm = unit_normal(X(v(1), :), X(v(2), :))';
          q = t - nrm * p;
          for s = [0.211324865404 0.788675134593]
            rs = (1 - s) * X(v(1), 1) + s * X(v(2), 1);
            qs = (1 - s) * q(:, 1) + s * q(:, 2);
            F(:, v(1)) += (1 - s) * twopi * L * 0.5 * rs * qs;
            F(:, v(2)) += s * twopi * L * 0.5 * rs * qs;
          end
        else
          xs = X(v(1), :); xe = X(v(2), :); xm = X(v(3), :);
          n1 = unit_normal(xs, xm); n2 = unit_normal(xm, xe);
          q = t - [n1; n2; (n1 + n2) / 2]' .* p;
          sw = [0.1127015 0.277777777777; 0.5 0.444444444444; 0.8872985 0.277777777777];
          for k = 1:3
            s = sw(k, 1);
            phi = [(1 - s) * (1 - 2 * s), s * (2 * s - 1), 4 * s * (1 - s)];
            dphi = [4 * s - 3, 4 * s - 1, 4 - 8 * s];
            xv = phi * X(v, :); tang = norm(dphi * X(v, :));
            qs = q * phi';
            F(:, v) += sw(k, 2) * twopi * xv(1) * tang * qs * phi;
          end
        end
      end
      out = F(:);
    case 'S'
      u = opt.input7(:); g = opt.input6(:);
      a = [g(2); g(1); g(3); 0]; temps = g(4:3 + m);
      switch name
        case 't3p', Q = [1 1] / 3;
        case 'q4p', Q = P;
        case 't6p', Q = P(5, :);
        case 'q8p', Q = [0.5 0.5];
      end
      sigma = zeros(4, 1);
      for k = 1:rows(Q)
        [dNx, ~, N] = geometry(name, X, Q(k, 1), Q(k, 2)); r = N * X(:, 1);
        sigma += D * (axi_B(dNx, N, r) * u - a * (N * temps));
      end
      sigma /= rows(Q);
      out = sigma([2 4 1 3]);  % (rr, rz, zz, tt)
  end
end

% ---------------------------------------------------------------- q9a

function out = fourier9(what, X, opt)
  nh = opt.law; E = opt.elastic(1); v = opt.elastic(2);
  c = 3.14159265358979 * (1 + (nh == 0));
  la = E * v / ((1 + v) * (1 - 2 * v)); mu = E / (2 * (1 + v));
  D = diag([0 0 0 mu mu mu]); D(1:3, 1:3) = la + 2 * mu * eye(3);
  [g, gw] = gauss01(3); g = 2 * g - 1; gw = 2 * gw;
  out = zeros(27);
  for i = 1:3
    for j = 1:3
      [N, dN] = shape('q9a', g(i), g(j));
      J = dN * X; dNx = J \ dN; r = N * X(:, 1);
      dv = c * r * abs(det(J)) * gw(i) * gw(j);
      if what == 'M'
        out += opt.rho * dv * kron(N' * N, eye(3));
      else
        B = zeros(6, 27);  % (rr, zz, tt, rz, rt, tz); dofs (ur, ut, uz)
        B(1, 1:3:end) = dNx(1, :);
        B(2, 3:3:end) = dNx(2, :);
        B(3, 1:3:end) = N / r; B(3, 2:3:end) = nh * N / r;
        B(4, 1:3:end) = dNx(2, :); B(4, 3:3:end) = dNx(1, :);
        B(5, 2:3:end) = dNx(1, :) - N / r; B(5, 1:3:end) = -nh * N / r;
        B(6, 2:3:end) = dNx(2, :); B(6, 3:3:end) = -nh * N / r;
        out += dv * B' * D * B;
      end
    end
  end
end
