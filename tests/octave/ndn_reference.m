function R = ndn_reference(mode, EC, X)
  % Shape-function values and physical derivatives of one element, and the Jacobian
  % determinant of every integration point, computed directly from the parametric tables of EC
  % (N, Nr, Ns, Nt: Nw-by-Nnode) and the node coordinates X (one row per node): each point's
  % Jacobian is inverted as a matrix. Modes: 2 plane (x, y), 3 volume, 13 line in space (jdet
  % only), 23 surface in space (derivatives along the point's orthonormal tangent basis e1, e2,
  % with the basis in R.bas and the inverse of the local Jacobian in R.J).
  [Nw, Nnode] = size(EC.Nr);
  blocks = 3 + (mode == 3);
  R.NDN = zeros(Nnode, blocks * Nw);
  R.jdet = zeros(Nw, 1);
  R.bas = zeros(9, Nw);
  R.J = zeros(4, Nw);
  for i = 1:Nw
    if mode ~= 13
      R.NDN(:, i) = EC.N(i, :).';
    end
    switch mode
      case 2
        G = [EC.Nr(i, :); EC.Ns(i, :)];
        Jac = G * X(:, 1:2);  % rows r, s; columns x, y
        R.jdet(i) = det(Jac);
        D = Jac \ G;
      case 3
        G = [EC.Nr(i, :); EC.Ns(i, :); EC.Nt(i, :)];
        Jac = G * X(:, 1:3);
        R.jdet(i) = det(Jac);
        D = Jac \ G;
      case 13
        R.jdet(i) = norm(EC.Nr(i, :) * X(:, 1:3));
        continue
      case 23
        G = [EC.Nr(i, :); EC.Ns(i, :)];
        g = G * X(:, 1:3);  % the two tangent vectors, one per row
        e1 = g(1, :) / norm(g(1, :));
        n = cross(g(1, :), g(2, :));
        e3 = n / norm(n);
        e2 = cross(e3, e1);
        Jl = g * [e1; e2].';  % the tangents in the basis e1, e2: [a 0; c b]
        R.jdet(i) = det(Jl);
        D = Jl \ G;
        R.bas(:, i) = [e1 e2 e3].';
        R.J(:, i) = reshape(inv(Jl), 4, 1);
    end
    for b = 1:rows(D)
      R.NDN(:, b * Nw + i) = D(b, :).';
    end
  end
end
