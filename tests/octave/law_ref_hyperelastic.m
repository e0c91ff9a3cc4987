function [K, f, S] = law_ref_hyperelastic(EC, X, u, p)
  % Tangent and internal forces of one element of the invariant-based hyperelastic solid,
  % written in tensor form: S = 2 dW/dC, the material tensor 4 d2W/dC2 built from the tensor
  % derivatives of the invariants, P = F S, f(c, m) = sum w jdet P(c, d) dN_m/dx_d and the
  % tangent dP/dF contracted with the shape derivatives. u is node-major (3 per node), p the
  % element's props block [density form C1 C2 K]; K and f are field-major.
  [dN, jdet, w] = law_ref_derivatives(EC, X);
  Nnode = rows(X); n = 3 * Nnode;
  U = reshape(u, 3, Nnode);                   % U(c, j)
  form = p(2); C1 = p(3); C2 = p(4); k = p(5);
  K = zeros(n); f = zeros(n, 1); S = zeros(3, 3, numel(w));
  I = eye(3);
  for ip = 1:numel(w)
    B = dN(:, :, ip);                         % Nnode x 3
    F = I + U * B;
    C = F.' * F; Ci = inv(C);
    I1 = trace(C); I2 = (I1^2 - trace(C * C)) / 2; I3 = det(C);
    % first and second derivatives of W(I1, I2, I3)
    W = [C1 * I3^(-1/3), C2 * I3^(-2/3), 0];
    W(3) = -C1 * I1 * I3^(-4/3) / 3 - 2 * C2 * I2 * I3^(-5/3) / 3;
    WW = zeros(3);
    WW(1, 3) = -C1 * I3^(-4/3) / 3; WW(2, 3) = -2 * C2 * I3^(-5/3) / 3;
    WW(3, 3) = 4 / 9 * C1 * I1 * I3^(-7/3) + 10 / 9 * C2 * I2 * I3^(-8/3);
    if form == 0                              % U = k (J - 1)^2, J = sqrt(I3)
      W(3) += k * (1 - I3^(-1/2));
      WW(3, 3) += k * I3^(-3/2) / 2;
    else                                      % U = k (J - ln J)
      W(3) += k * (I3^(-1/2) - 1 / I3) / 2;
      WW(3, 3) += k * (-I3^(-3/2) / 4 + I3^(-2) / 2);
    end
    WW = WW + triu(WW, 1).';
    G = {I, I1 * I - C, I3 * Ci};             % dI/dC
    Sp = 2 * (W(1) * G{1} + W(2) * G{2} + W(3) * G{3});
    S(:, :, ip) = Sp;
    % material tensor CC(a, b, c, d) = 4 d2W / dC_ab dC_cd (symmetric derivatives)
    CC = zeros(3, 3, 3, 3);
    for a = 1:3, for b = 1:3, for c = 1:3, for d = 1:3
      v = 0;
      for al = 1:3, for be = 1:3
        v += WW(al, be) * G{al}(a, b) * G{be}(c, d);
      end, end
      sym_id = (I(a, c) * I(b, d) + I(a, d) * I(b, c)) / 2;
      sym_ci = (Ci(a, c) * Ci(b, d) + Ci(a, d) * Ci(b, c)) / 2;
      v += W(2) * (I(a, b) * I(c, d) - sym_id);
      v += W(3) * I3 * (Ci(a, b) * Ci(c, d) - sym_ci);
      CC(a, b, c, d) = 4 * v;
    end, end, end, end
    % A(c, d, e, g) = d P(c, d) / d F(e, g) = delta_ce S(d, g) + F(c, a) CC(a, d, b, g) F(e, b)
    A = zeros(3, 3, 3, 3);
    for c = 1:3, for d = 1:3, for e = 1:3, for g = 1:3
      v = I(c, e) * Sp(d, g);
      for a = 1:3, for b = 1:3
        v += F(c, a) * CC(a, d, b, g) * F(e, b);
      end, end
      A(c, d, e, g) = v;
    end, end, end, end
    s = w(ip) * jdet(ip);
    P = F * Sp;
    for c = 1:3
      f((c - 1) * Nnode + (1:Nnode)) += s * B * P(c, :).';
      for e = 1:3
        blk = zeros(Nnode);
        for d = 1:3, for g = 1:3
          blk += A(c, d, e, g) * B(:, d) * B(:, g).';
        end, end
        K((c - 1) * Nnode + (1:Nnode), (e - 1) * Nnode + (1:Nnode)) += s * blk;
      end
    end
  end
end
