function K = law_ref_elastic3dnl(EC, X, u, D, initial)
  % Tangent of one element of the geometrically nonlinear solid with a linear 6-by-6 D (Voigt
  % xx yy zz yz zx xy, engineering shears), written from its definition: F = I + H, S the
  % tensor of D times the small strain of H plus the initial stresses (6 Voigt values per
  % point, [] for none), A(p,q,r,s) = F(p,m) D(V(m,q),V(n,s)) F(r,n) + S(q,s) [p = r].
  % u is node-major (3 per node); K is field-major.
  [dN, jdet, w] = law_ref_derivatives(EC, X);
  Nnode = rows(X); n = 3 * Nnode;
  V = [1 6 5; 6 2 4; 5 4 3];
  T = zeros(3, 3, 3, 3);                      % D as a tensor of four positions
  for a = 1:3, for b = 1:3, for c = 1:3, for d = 1:3
    T(a, b, c, d) = D(V(a, b), V(c, d));
  end, end, end, end
  U = reshape(u, 3, Nnode);
  K = zeros(n);
  for ip = 1:numel(w)
    B = dN(:, :, ip);
    H = U * B; F = eye(3) + H;
    eps = (H + H.') / 2;
    % Voigt small strain with engineering shears, stress back to a tensor
    e = [eps(1, 1); eps(2, 2); eps(3, 3); 2 * eps(2, 3); 2 * eps(3, 1); 2 * eps(1, 2)];
    s = D * e;
    S = s(V);
    if ~isempty(initial)
      s0 = initial(6 * (ip - 1) + (1:6));
      S += s0(V);
    end
    sc = w(ip) * jdet(ip);
    for a = 1:3, for c = 1:3
      blk = zeros(Nnode);
      for b = 1:3, for d = 1:3
        A = F(a, :) * squeeze(T(:, b, :, d)) * F(c, :).' + S(b, d) * (a == c);
        blk += A * B(:, b) * B(:, d).';
      end, end
      K((a - 1) * Nnode + (1:Nnode), (c - 1) * Nnode + (1:Nnode)) += sc * blk;
    end, end
  end
end
