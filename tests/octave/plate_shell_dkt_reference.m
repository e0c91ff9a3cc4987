function out = plate_shell_dkt_reference(what, X, varargin)
  % The plate triangle written afresh, for comparison with velmat's "dktp": the rotation
  % fields of the discrete Kirchhoff triangle built from the six quadratic functions of the
  % corner and mid-edge nodes, their derivatives by complex step, curvatures through the
  % Jacobian of (xi, eta). DOFs (w, theta_x, theta_y) node by node, beta_x = theta_y,
  % beta_y = -theta_x at the corners.
  %   K = plate_shell_dkt_reference('stiffness', X, elastic, selector)   9 x 9
  %   M = plate_shell_dkt_reference('mass', X, props_from_c, selector)   9 x 9
  %   M = plate_shell_dkt_reference('mass', X, props_from_c, selector, 'cubic')  with the
  %       reference table integrated from the cubic deflection instead of the stored one
  %   F = plate_shell_dkt_reference('load', X, pressures)                9 x 1
  %   m = plate_shell_dkt_reference('moments', X, elastic, u)            3 x 1
  %   B = plate_shell_dkt_reference('curvature', X, xi, eta)             3 x 9, true curvatures
  x = X(:, 1);
  y = X(:, 2);
  two_area = (x(2) - x(1)) * (y(3) - y(1)) - (x(3) - x(1)) * (y(2) - y(1));
  switch what
    case 'curvature'
      out = curvature(x, y, varargin{1}, varargin{2});
    case 'stiffness'
      [props, selector] = varargin{:};
      if selector == 3
        D = props([1 2 4; 2 3 5; 4 5 6]);
        scale = two_area ^ 2;  % the given constants act on 2A times the curvatures
      else
        D = rigidity(props) * [1 props(2) 0; props(2) 1 0; 0 0 (1 - props(2)) / 2];
        scale = two_area / 6;  % signed area times the weight of each point
      end
      out = zeros(9);
      for p = [0.5 0; 0.5 0.5; 0 0.5].'
        B = curvature(x, y, p(1), p(2));
        out = out + scale * B.' * D * B;
      end
    case 'mass'
      props = varargin{1};
      selector = varargin{2};
      factor = abs(two_area) * props(1);
      if selector ~= 3
        factor = factor * props(2);
      end
      % DOFs (w, dw/dxi along the edge to the next node, along the edge to the previous node)
      % of each node, from (w, theta_x, theta_y): dw/dx = -theta_y, dw/dy = theta_x.
      T = zeros(9);
      nxt = [2 3 1];
      prv = [3 1 2];
      for n = 1:3
        i = 3 * n - 2;
        T(i, i) = 1;
        for k = 1:2
          o = [nxt(n) prv(n)](k);
          dx = x(o) - x(n);
          dy = y(o) - y(n);
          T(i + k, i + 1:i + 2) = [dy, -dx];  % dx w,x + dy w,y
        end
      end
      if numel(varargin) > 2
        Mc = cubic_mass();
      else
        Mc = stored_mass();
      end
      out = factor * T.' * Mc * T;
    case 'load'
      p = varargin{1};
      out = zeros(9, 1);
      out(1:3:9) = two_area / 6 * p(1:3);
    case 'moments'
      [props, u] = varargin{:};
      kappa = curvature(x, y, 1 / 3, 1 / 3) * u(:);
      Db = rigidity(props);
      nu = props(2);
      out = [Db * (kappa(1) + nu * kappa(2)); Db * (nu * kappa(1) + kappa(2)); ...
             -(1 - nu) / 2 * Db * kappa(3)];
  end
end

function d = rigidity(props)
  d = props(1) * props(3) ^ 3 / (12 * (1 - props(2) ^ 2));
end

% beta_x and beta_y (1 x 9 each) at (xi, eta), for real or complex arguments.
function [Hx, Hy] = rotation_fields(x, y, xi, eta)
  L = 1 - xi - eta;
  N = [2 * L * (L - 0.5), xi * (2 * xi - 1), eta * (2 * eta - 1), 4 * xi * eta, ...
       4 * eta * L, 4 * xi * L];
  % mid-edge k = 4, 5, 6 on the edges 23, 31, 12
  ii = [2 3 1];
  jj = [3 1 2];
  xij = x(ii) - x(jj);
  yij = y(ii) - y(jj);
  l2 = xij .^ 2 + yij .^ 2;
  a = -xij ./ l2;
  b = 0.75 * xij .* yij ./ l2;
  c = (0.25 * xij .^ 2 - 0.5 * yij .^ 2) ./ l2;
  d = -yij ./ l2;
  e = (0.25 * yij .^ 2 - 0.5 * xij .^ 2) ./ l2;
  Hx = zeros(1, 9);
  Hy = zeros(1, 9);
  for n = 1:3
    % mid-edges (1 stands for k = 4) of the edges to the previous node (A) and to the next
    % (Bm): node 1 has 5 and 6, node 2 has 6 and 4, node 3 has 4 and 5
    A = [2 3 1](n);
    Bm = [3 1 2](n);
    NA = N(3 + A);
    NB = N(3 + Bm);
    i = 3 * n - 2;
    Hx(i) = 1.5 * (a(Bm) * NB - a(A) * NA);
    Hx(i + 1) = b(A) * NA + b(Bm) * NB;
    Hx(i + 2) = N(n) - c(A) * NA - c(Bm) * NB;
    Hy(i) = 1.5 * (d(Bm) * NB - d(A) * NA);
    Hy(i + 1) = -N(n) + e(A) * NA + e(Bm) * NB;
    Hy(i + 2) = -b(A) * NA - b(Bm) * NB;
  end
end

% True curvatures (d beta_x/dx, d beta_y/dy, d beta_x/dy + d beta_y/dx) over the 9 DOFs.
function B = curvature(x, y, xi, eta)
  h = 1e-30;
  [Hx_r, Hy_r] = rotation_fields(x, y, xi + 1i * h, eta);
  [Hx_s, Hy_s] = rotation_fields(x, y, xi, eta + 1i * h);
  dHx = [imag(Hx_r); imag(Hx_s)] / h;  % rows d/dxi, d/deta
  dHy = [imag(Hy_r); imag(Hy_s)] / h;
  J = [x(2) - x(1), y(2) - y(1); x(3) - x(1), y(3) - y(1)];  % d(x, y)/d(xi, eta)
  gx = J \ dHx;  % rows d/dx, d/dy
  gy = J \ dHy;
  B = [gx(1, :); gy(2, :); gx(2, :) + gy(1, :)];
end

% The consistent mass table per unit |2A| (six-digit figures of the element).
function Mc = stored_mass()
  a = 0.0960317; b = 0.0103175; c = 0.0353175; d = 0.00376984; e = 0.00674603;
  f = 0.0015377; g = 0.00094246; h = 0.000644841; i = 0.00124008; j = 0.000545635;
  Mc = [a b b c d e c e d; b f g e h i d h j; b g f d j h e i h; c e d a b b c d e; ...
        d h j b f g e h i; e i h b g f d j h; c d e c e d a b b; e h i d h j b f g; ...
        d j h e i h b g f];
end

% The same table integrated from the cubic deflection of the triangle with DOFs (w, dw/dL
% towards the next node, towards the previous node): the Hermite cubic on each edge with the
% centroid term L1 L2 L3 shared out, by a collapsed 8 x 8 Gauss rule (exact for degree 6).
function Mc = cubic_mass()
  [g, w] = gauss_line(8);
  Mc = zeros(9);
  nxt = [2 3 1];
  prv = [3 1 2];
  for a = 1:8
    for b = 1:8
      u = g(a);
      L = [1 - u, u * (1 - g(b)), u * g(b)];
      P = prod(L);
      N = zeros(9, 1);
      for n = 1:3
        N(3 * n - 2:3 * n) = [L(n) ^ 2 * (3 - 2 * L(n)) + 2 * P; L(n) ^ 2 * L(nxt(n)) + P / 2; ...
                              L(n) ^ 2 * L(prv(n)) + P / 2];
      end
      Mc = Mc + w(a) * w(b) * u * (N * N.');
    end
  end
end

% Gauss-Legendre points and weights on [0, 1].
function [x, w] = gauss_line(n)
  k = 1:n - 1;
  [V, D] = eig(diag(k ./ sqrt(4 * k .^ 2 - 1), 1) + diag(k ./ sqrt(4 * k .^ 2 - 1), -1));
  [x, i] = sort(diag(D));
  x = (x + 1) / 2;
  w = V(1, i).' .^ 2;
end
